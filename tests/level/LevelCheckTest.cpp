/*
 * Feeds the level checker a good level and many broken copies of it, and compares its lines
 * exactly. Each copy starts from the fixture level's JSON, is changed in memory through Entry, At
 * and RootOverride, and is registered as scene 1 in place of the level's file. LevelCheck::Run
 * then loads that scene and returns its complaints, none for a sound level. The broken copies are
 * spoiled in one way each, so a second line in the answer is as much a failure as a missing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "level/LevelCheck.h"
#include "platform/json/JsonFile.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneBuilder.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"

namespace rb::test {
namespace {

using nlohmann::json;

// The entry of `list` (searched through children too) named `name`; a template instance
// without a name of its own goes by its template's.
json* Entry(json& list, const std::string& name) {
  // An object is compared before its children are searched, and the first match in document order
  // wins. The pointer leads into the array itself, so adding to or erasing from that array may
  // make it dangle.
  for (json& o : list) {
    const std::string own =
        o.contains("name") ? o["name"].get<std::string>() : o.value("prefab", std::string());
    if (own == name) return &o;
    if (o.contains("children"))
      if (json* found = Entry(o["children"], name)) return found;
  }
  return nullptr;
}

// Throws when the name is gone, so a renamed fixture object stops the test with a clear message
// instead of leaving a case unbroken.
json& At(json& doc, const std::string& name) {
  json* e = Entry(doc["objects"], name);
  if (!e) throw std::runtime_error("the fixture level has no " + name);
  return *e;
}

// The first component override of `type` on the instance's root.
json& RootOverride(json& entry, const std::string& type) {
  for (json& o : entry["overrides"])
    if (o["path"] == "")
      for (json& c : o["components"])
        if (c["type"] == type) return c;
  throw std::runtime_error("no " + type + " override");
}

// The position is the box's centre and the size its full edge lengths: a wall at height 1.5 and 3
// tall stands on the floor at 0.
json Box(const std::string& name, Vec3 at, Vec3 size) {
  return {{"name", name},
          {"position", {at.x, at.y, at.z}},
          {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}};
}

class LevelCheckTest : public EngineTest {
 protected:
  LevelCheckTest() {
    ResetGameStatics();
    RegisterGameComponents(engine().components());
  }
  ~LevelCheckTest() override {
    // The engine goes first, so that anything its objects still change in the game's statics while
    // shutting down is reset after them.
    ShutDown();
    ResetGameStatics();
  }

  // Reads the file anew on each call, so one case's damage never reaches the next.
  json FixtureLevel() {
    std::string error;
    auto doc = ReadJsonFile(engine().assets().root() / "scenes" / "Fixture.json", error);
    if (!doc) throw std::runtime_error(error);
    return *doc;
  }

  // Checks `doc` as level 1: registered in code, it stands in for the level's file.
  std::vector<std::string> CheckAsLevelOne(json doc) {
    // The builder below runs only when the scene is loaded, inside LevelCheck::Run. It therefore
    // owns its copy of the document and hands a failure back through this member, emptied here for
    // each check.
    m_buildError.clear();
    engine().assets().RegisterScene("1", [this, doc = std::move(doc)](Scene& s) {
      std::string error;
      if (!SceneBuilder::BuildScene(s, doc, "1", error)) m_buildError = error;
    });
    std::vector<std::string> lines = LevelCheck::Run(engine(), 1);
    // Catches a document that no longer builds, which would make the lines meaningless. It is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(m_buildError, "");
    return lines;
  }

  std::string m_buildError;
};

TEST_F(LevelCheckTest, TheFixtureLevelPasses) {
  EXPECT_EQ(CheckAsLevelOne(FixtureLevel()), std::vector<std::string>{});
  // Left on the woken level, navmesh built: the check walked what the game walks.
  EXPECT_EQ(scene().name(), "1");
  EXPECT_TRUE(engine().navigation().HasNavMesh());
}

// A name for the failure message, the change that spoils the fixture level, and the single line
// the checker must answer with.
struct BrokenCase {
  const char* what;
  std::function<void(json&)> breakIt;
  std::string line;
};

TEST_F(LevelCheckTest, EachBrokenCopyFailsWithItsOneLine) {
  const BrokenCase cases[] = {
      {"a captive walled in",
       [](json& d) {
         // Around the captive at (0, 0, -14), clear of its guards at x = +-2.5.
         d["objects"].push_back({{"name", "Cage"},
                                 {"children",
                                  {Box("N", {0, 1.5f, -12.4f}, {3.6f, 3, 0.4f}),
                                   Box("S", {0, 1.5f, -15.6f}, {3.6f, 3, 0.4f}),
                                   Box("E", {1.6f, 1.5f, -14}, {0.4f, 3, 3.6f}),
                                   Box("W", {-1.6f, 1.5f, -14}, {0.4f, 3, 3.6f})}}});
       },
       "Level \"1\": Captive: not reachable from the player's start"},
      {"a guard naming no captive",
       [](json& d) { RootOverride(At(d, "Guard1"), "TeacherAI").erase("captive"); },
       "Level \"1\": Enemies/Guard1: guards a captive but names none"},
      {"a captive listing an enemy that does not guard it",
       [](json& d) {
         // Only the captive's side of the link is changed. Fighter itself does not name this
         // captive, and that disagreement is what the line reports.
         RootOverride(At(d, "Captive"), "SantaGirlScript")["guards"].push_back("Enemies/Fighter");
       },
       "Level \"1\": Captive: lists Enemies/Fighter, which does not guard it"},
      {"a wrong levelNumber",
       [](json& d) { RootOverride(At(d, "LevelCanvas"), "ScoresControl")["levelNumber"] = 3; },
       "Level \"1\": Canvas: levelNumber is 3, not 1"},
      {"a level controller on another object",  // not woken: its widgets are missing
       [](json& d) {
         // The level number is right on purpose, so the object's name is the one thing to complain
         // about.
         d["objects"].push_back(
             {{"name", "HUD"}, {"components", {{{"type", "ScoresControl"}, {"levelNumber", 1}}}}});
       },
       "Level \"1\": HUD: the level controller's object must be named Canvas"},
      {"nothing to win",
       [](json& d) {
         auto& objects = d["objects"];
         // Both the group of enemies and the captive must go, as either would leave a way to win.
         // The captive has no name of its own in the document, so it is found by its template.
         // remove_if only moves the kept objects forward; erase then cuts off the rest.
         objects.erase(std::remove_if(objects.begin(), objects.end(),
                                      [](const json& o) {
                                        return o.value("name", "") == "Enemies" ||
                                               o.value("prefab", "") == "Captive";
                                      }),
                       objects.end());
       },
       "Level \"1\": no enemy and no guarded captive: the level cannot be won"},
      {"a pickup under the floor",
       [](json& d) {
         // Two units below the floor's level, so looking down from the pickup meets nothing.
         At(d, "Donut")["position"] = {0, -2, 4};
       },
       "Level \"1\": Pickups/Donut: no floor under it"},
      {"a pickup sunk into the floor",
       [](json& d) {
         // Only 0.4 down, which leaves the pickup overlapping the ground itself, a different
         // complaint from the one above.
         At(d, "Candy")["position"] = {0, -0.4, 14};
       },
       "Level \"1\": Pickups/Candy: inside Ground"},
      {"an enemy inside a wall",
       [](json& d) {
         At(d, "Fighter")["position"] = {-8, 0, 8};
       },
       "Level \"1\": Enemies/Fighter: inside Walls/Block"},
      {"a chest behind a wall from the navmesh",
       [](json& d) {
         // A sliver of a room, too narrow to walk in, across a thin wall from the open floor.
         d["objects"].push_back({{"name", "Nook"},
                                 {"children",
                                  {Box("Front", {8, 1.5f, 2.3f}, {3, 3, 0.1f}),
                                   Box("Back", {8, 1.5f, 1.5f}, {3, 3, 0.5f})}}});
       },
       "Level \"1\": Chest: walled off from the navmesh by Nook/Front"},
      {"two bodies in one place",
       [](json& d) {
         // Just 0.3 to the side of the captive at (0, 0, -14), so the two bodies overlap from the
         // start.
         At(d, "Prayer")["position"] = {0.3, 0, -14};
       },
       "Level \"1\": Captive: starts inside Enemies/Prayer"},
  };
  for (const BrokenCase& c : cases) {
    Reset();
    // Reset brings a new engine, and the constructor registered the components with the old one.
    // Without this the level's components would be unknown to the builder.
    RegisterGameComponents(engine().components());
    json doc = FixtureLevel();
    c.breakIt(doc);
    // The whole list is compared, so an extra complaint fails the case too.
    EXPECT_EQ(CheckAsLevelOne(std::move(doc)), std::vector<std::string>{c.line}) << c.what;
  }
}

}  // namespace
}  // namespace rb::test
