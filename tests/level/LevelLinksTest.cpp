/*
 * Checks how level objects find the hub, the player and the main camera they depend on. The first
 * tests build scenes from templates and expect a refusal at load when a needed link is missing,
 * unless the scene is marked as holding a template checked alone. A hub without a player is the
 * exception: it logs one error and keeps working. The last test covers LevelLinks, which remembers
 * a found object per engine but must look again once that object no longer fits.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "level/LevelLinks.h"
#include "level/LevelLookup.h"
#include "level/ScoresControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/StoreSeeding.h"

namespace rb::test {
namespace {

// Fragments to search for, not whole messages; the second stops in the middle of its bracket
// because the text goes on after it.
const std::string kNoHub = "needs the level's hub";
const std::string kNoPlayer = "the player (an active object tagged \"Player\"";

class LevelLinksTest : public EngineTest {
 protected:
  LevelLinksTest() {
    ResetGameStatics();
    RegisterGameComponents(engine().components());
  }
  ~LevelLinksTest() override {
    // The engine is shut down while the statics its objects use are still set, and only then are
    // they reset.
    ShutDown();
    ResetGameStatics();
  }

  // Builds a scene of these templates, in order; the builder's error, empty when it built.
  std::string Build(const std::vector<std::string>& templates, bool canvasActive = true) {
    // Each template becomes an entry such as {"prefab": "Enemy"}, with no name or overrides of its
    // own, so any complaint comes from the template and its company in the scene.
    nlohmann::json objects = nlohmann::json::array();
    for (const std::string& name : templates) {
      nlohmann::json o = {{"prefab", name}};
      if (name == "LevelCanvas" && !canvasActive) o["active"] = false;
      objects.push_back(o);
    }
    // The scene lives only for this call and is never made the engine's current one; just the
    // error text leaves the function.
    Scene scene(engine(), "Built");
    std::string error;
    SceneBuilder::BuildScene(scene, {{"objects", objects}}, "built.json", error);
    return error;
  }
};

TEST_F(LevelLinksTest, ALevelTemplateWithoutItsHubOrPlayerIsRefusedAtLoad) {
  struct Case {
    std::vector<std::string> templates;
    bool hubMissing;
    bool playerMissing;
    bool canvasActive = true;
  };
  // The captive needs the hub alone, the enemies, chest and heal place need the player as well. In
  // the last case the hub comes after all who need it and the scene still builds, so the order of
  // objects must not matter.
  const Case cases[] = {
      {{"Enemy"}, true, true},
      {{"Captive"}, true, false},
      {{"Player"}, true, false},
      {{"Chest"}, true, true},
      {{"HealPlace"}, true, true},
      {{"LevelCanvas", "EnemyFighter"}, false, true},
      {{"Player", "EnemyPrayer"}, true, false},
      {{"Player", "LevelCanvas", "Enemy"}, true, false, false},  // the hub is switched off
      {{"Player", "Chest", "Enemy", "Captive", "LevelCanvas"}, false, false},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& t : c.templates) what += t + " ";
    SCOPED_TRACE(what);
    const std::string error = Build(c.templates, c.canvasActive);
    // Compares found with expected, so a complaint that should not be there fails just like one
    // that is absent.
    EXPECT_EQ(error.find(kNoHub) != std::string::npos, c.hubMissing) << error;
    EXPECT_EQ(error.find(kNoPlayer) != std::string::npos, c.playerMissing) << error;
    if (c.hubMissing || c.playerMissing) {
      // One line naming the template file and the object that lacks its links.
      EXPECT_NE(error.find(".json: at /components/"), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

TEST_F(LevelLinksTest, ATemplateCheckedAloneLeavesTheLinksToItsScenes) {
  for (const char* name : {"Enemy", "Captive", "Player", "Chest", "HealPlace"}) {
    SCOPED_TRACE(name);
    std::string error;
    const Prefab* prefab = engine().assets().GetPrefab(name, error);
    ASSERT_NE(prefab, nullptr) << error;
    Scene alone(engine(), "check");
    // This mark on the scene is the only difference between the two checks. With it the template
    // passes by itself; without it the same template is refused for its missing links.
    alone.SetSetting(std::string(kTemplateOnlyScene), true);
    EXPECT_TRUE(SceneBuilder::CheckTemplate(alone, *prefab, error)) << error;
    Scene plain(engine(), "plain");
    EXPECT_FALSE(SceneBuilder::CheckTemplate(plain, *prefab, error));
  }
}

TEST_F(LevelLinksTest, HubWithoutAPlayerSaysSoAndRunsWithoutIt) {
  SeedFirstRun(engine().settings());
  engine().assets().RegisterScene("CanvasOnly", [this](Scene& s) {
    std::string error;
    s.Instantiate(*engine().assets().GetPrefab("LevelCanvas", error), Vec3(0), IdentityQuat());
  });
  ASSERT_TRUE(engine().LoadSceneNow("CanvasOnly"));
  Frames(2);
  ScoresControl& hub = *scene().FindByPath("Canvas")->GetComponent<ScoresControl>();
  int complaints = 0;
  // Each matching line adds 1. Two frames have run, so a total of 1 also shows that the complaint
  // is not repeated every frame.
  for (const auto& line : logLines().Lines())
    complaints += line.level == LogLevel::Error && line.text.find(kNoPlayer) != std::string::npos;
  EXPECT_EQ(complaints, 1);
  // These two act on the player in a normal level. Here they only have to return without one.
  hub.EatDonut();
  hub.RunButtonDown();
  // With the count at 0 the next call starts the victory, which must open its window without a
  // player too.
  hub.girlsNumber = 0;
  hub.checkGirlsNumber();
  Seconds(7.1);
  EXPECT_TRUE(Active("Canvas/VictoryWindow"));
}

TEST_F(LevelLinksTest, ARememberedObjectCountsOnlyWhileItStillAnswers) {
  GameObject& first = scene().CreateObject("First");
  first.SetTag(std::string(tags::kPlayer));
  LevelLinks& links = LevelLinks::Of(engine());
  // Compares addresses: both calls must return the same object, so what one caller finds is
  // remembered for the next.
  EXPECT_EQ(&LevelLinks::Of(engine()), &links);  // one per engine
  EXPECT_EQ(links.Player(scene()), &first);

  GameObject& second = scene().CreateObject("Second");
  second.SetTag(std::string(tags::kPlayer));
  // Second was tagged while First still answered. Taking the tag from First makes the remembered
  // object invalid, and the next question has to search again.
  first.SetTag("Untagged");
  EXPECT_EQ(links.Player(scene()), &second);
  // Switching an object off is enough to disqualify it, even with the right tag, and switching it
  // on again brings it back.
  second.SetActive(false);
  EXPECT_EQ(links.Player(scene()), nullptr);
  second.SetActive(true);
  EXPECT_EQ(links.Player(scene()), &second);
  scene().Destroy(&second);
  // Lets the frame end, so the destruction has taken effect before the player is asked for.
  Frames(1);
  EXPECT_EQ(links.Player(scene()), nullptr);

  GameObject& canvas = scene().CreateObject(std::string(objects::kLevelHub));
  EXPECT_EQ(links.Hub(scene()), &canvas);
  // The hub is known by its object's name, so a rename loses it although the object still exists
  // and is active.
  canvas.SetName("Renamed");
  EXPECT_EQ(links.Hub(scene()), nullptr);
  GameObject& camera = scene().CreateObject("Eye");
  camera.SetTag(std::string(tags::kMainCamera));
  EXPECT_EQ(links.MainCamera(scene()), &camera);
  Scene other(engine(), "Other");
  EXPECT_EQ(links.MainCamera(other), nullptr);  // another scene's object never answers
}

}  // namespace
}  // namespace rb::test
