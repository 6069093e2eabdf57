/*
 * Loads small JSON levels into a test engine and checks what the render components and the scene
 * lighting make of them. Level text, the rig's GLB bytes, an animator controller and a material go
 * in through LoadLevel; the tests then read component fields, drawing matrices, poses or log lines
 * back out. Component pointers belong to the level just loaded, so they are fetched anew after
 * each load. Checks on moving things compute their expected numbers from the rig's node offsets
 * and clips, so a change to the rig must be carried over here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelParts.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RigModel.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"
#include "support/MathMatchers.h"

namespace rb::test {
namespace {

// Swing has a clip of its own; Grounded does not, so an AnimatedModel must map or blend it.
constexpr const char* kController = R"({
  "parameters": [{"name": "Forward", "type": "float"}, {"name": "Go", "type": "bool"}],
  "defaultState": "Swing",
  "states": [{"name": "Swing", "loop": true}, {"name": "Grounded", "loop": true}]
})";

// Tests reach the engine, scene and log through the base fixture; this class adds only the level
// loading and the shutdown.
class RenderComponentsTest : public EngineTest {
 protected:
  // Runs before the base fixture's destructor, so the engine is shut down while the base part of
  // the fixture still exists.
  ~RenderComponentsTest() override { ShutDown(); }

  // A fresh engine whose one scene "Level" holds `objects` (JSON list text), over the rig.
  bool LoadLevel(const std::string& objects, const std::string& settings = "{}") {
    // `settings` and `objects` are pasted into the scene as they are, so each must be complete
    // JSON text: a settings object and an object list. The rest of the scene text supplies only
    // the outer braces and the two keys.
    ResetWithAssets({{"models/Rig.glb", MakeRig().Bytes()},
                     {"animators/Rig.json", kController},
                     {"materials/Red.json", R"({"baseColor": [1, 0, 0]})"},
                     {"scenes/Level.json",
                      R"({"settings": )" + settings + R"(, "objects": )" + objects + "}"}});
    return engine().LoadSceneNow("Level");
  }
};

// The object a character template would have, with `extra` fields on its AnimatedModel.
std::string Character(const std::string& extra) {
  // "Rig" names two assets here: the model models/Rig.glb and the controller animators/Rig.json. A
  // non-empty `extra` gets its leading comma here, so callers pass bare fields such as
  // "stateClips": [...]; an empty one leaves an AnimatedModel with no fields, which fails to load
  // because Grounded has no clip.
  return R"([{"name": "Hero", "children": [{"name": "Hand"}], "components": [
      {"type": "MeshRenderer", "model": "Rig"},
      {"type": "Animator", "controller": "Rig"},
      {"type": "AnimatedModel")" +
         (extra.empty() ? "" : ", " + extra) + "}]}]";
}

// The levels use non-default shapes of data on purpose: a primitive, one node of a model, a burst,
// and then a fully wired character.
TEST_F(RenderComponentsTest, GoodDataLoadsWithEveryField) {
  ASSERT_TRUE(LoadLevel(R"([
    {"name": "Crate", "components": [{"type": "MeshRenderer", "primitive": "box",
      "size": [1, 2, 3], "center": [0, 1, 0], "material": "Red", "castShadows": false,
      "receiveShadows": false, "bobHeight": 0.1, "bobPeriod": 2, "spinSpeed": 90}]},
    {"name": "Arm", "components": [{"type": "MeshRenderer", "model": "Rig", "node": "Arm"}]},
    {"name": "Spark", "components": [{"type": "ParticleBurst", "count": 8, "speed": 2,
      "lifetime": 0.5, "colour": "#ffd24d", "size": 0.1, "gravity": 0}]}
  ])"))
      << logLines().Lines().back().text;
  // A missing object or component would give a null pointer here, but the ASSERT above has already
  // stopped the test if the level did not load.
  auto* crate = scene().FindByPath("Crate")->GetComponent<MeshRenderer>();
  EXPECT_EQ(crate->Shape(), PrimitiveShape::Box);
  EXPECT_EQ(crate->size, Vec3(1, 2, 3));
  ASSERT_NE(crate->material, nullptr);
  // The material file gives three numbers; alpha is filled in as 1.
  EXPECT_EQ(crate->material->baseColor(), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(crate->castShadows);
  EXPECT_FALSE(crate->receiveShadows);
  auto* arm = scene().FindByPath("Arm")->GetComponent<MeshRenderer>();
  ASSERT_NE(arm->model, nullptr);
  // The node is given by name and looked up in the model: "Arm" is the rig's second node, index 1.
  EXPECT_EQ(arm->NodeIndex(), kRigArm);
  // This load replaces the first level, so `crate` and `arm` must not be used from here on.
  // Grounded needs its mapping to Idle, while Swing finds the clip of the same name by itself.
  EXPECT_TRUE(LoadLevel(Character(R"("stateClips": ["Grounded=Idle"], "attachNode": "Arm",
                                     "attachTarget": "Hero/Hand")")))
      << logLines().Lines().back().text;
}

TEST_F(RenderComponentsTest, BadDataFailsTheLoadWithOneLine) {
  struct Case {
    const char* what;
    std::string objects;
    // Only a part of the message, found by substring search, so the wording around it may change
    // freely.
    const char* expected;
  };
  // Wraps the fields of one MeshRenderer into a level with a single object "A".
  auto renderer = [](const std::string& fields) {
    return R"([{"name": "A", "components": [{"type": "MeshRenderer", )" + fields + "}]}]";
  };
  // A case should be valid apart from the fault it names, or another check may answer first. That
  // is why the cases about an unknown state, an unknown blendState and a missing attachNode still
  // map Grounded to Idle. The cases that blend Grounded leave the mapping out, since the blend
  // clips serve that state.
  const std::vector<Case> cases = {
      {"unknown primitive", renderer(R"("primitive": "teapot")"), "unknown primitive \"teapot\""},
      {"nothing to draw", renderer(R"("castShadows": true)"),
       "give a \"primitive\" or a \"model\""},
      {"both", renderer(R"("primitive": "box", "model": "Rig")"), "not both"},
      {"node the model lacks", renderer(R"("model": "Rig", "node": "Tail")"),
       "model Rig has no node \"Tail\""},
      {"node without model", renderer(R"("primitive": "box", "node": "Arm")"), "needs a \"model\""},
      {"negative size", renderer(R"("primitive": "box", "size": [1, -1, 1])"),
       "must not be negative"},
      {"missing model", renderer(R"("model": "Gone")"), "models/Gone.glb"},
      {"missing material", renderer(R"("primitive": "box", "material": "Gone")"),
       "materials/Gone.json"},
      {"state without clip", Character(""),
       "model Rig has no clip \"Grounded\" for state \"Grounded\""},
      {"mapped to a missing clip", Character(R"("stateClips": ["Grounded=Twirl"])"),
       "model Rig has no clip \"Twirl\" for state \"Grounded\""},
      {"malformed mapping", Character(R"("stateClips": ["Grounded"])"),
       "stateClips[0] \"Grounded\" must read \"State=Clip\""},
      {"mapping an unknown state", Character(R"("stateClips": ["Grounded=Idle", "Dance=Idle"])"),
       "stateClips names state \"Dance\", which animator controller Rig lacks"},
      {"blend clip missing", Character(R"("blendState": "Grounded", "blendParameter": "Forward",
                    "blendClips": ["Idle", "Sprint"], "blendThresholds": [0, 1])"),
       "model Rig has no clip \"Sprint\" for state \"Grounded\" (blendClips)"},
      {"thresholds short", Character(R"("blendState": "Grounded", "blendParameter": "Forward",
                    "blendClips": ["Idle", "Walk"], "blendThresholds": [0])"),
       "blendClips has 2 clips but blendThresholds 1 values"},
      {"thresholds falling", Character(R"("blendState": "Grounded", "blendParameter": "Forward",
                    "blendClips": ["Idle", "Walk"], "blendThresholds": [1, 0])"),
       "blendThresholds must rise"},
      {"bool blend parameter", Character(R"("blendState": "Grounded", "blendParameter": "Go",
                    "blendClips": ["Idle", "Walk"], "blendThresholds": [0, 1])"),
       "blendParameter \"Go\" is no float parameter of animator controller Rig"},
      {"unknown blend state", Character(R"("stateClips": ["Grounded=Idle"], "blendState": "Dash",
                    "blendParameter": "Forward", "blendClips": ["Idle"], "blendThresholds": [0])"),
       "blendState \"Dash\" is no state of animator controller Rig"},
      {"attach node missing",
       Character(
           R"("stateClips": ["Grounded=Idle"], "attachNode": "Tail", "attachTarget": "Hero/Hand")"),
       "model Rig has no attachNode \"Tail\""},
      {"no animator", R"([{"name": "A", "components": [{"type": "MeshRenderer", "model": "Rig"},
                                                     {"type": "AnimatedModel"}]}])",
       "needs an Animator"},
      {"no model", R"([{"name": "A", "components": [{"type": "AnimatedModel"}]}])",
       "needs a MeshRenderer with a model"},
      {"burst count", R"([{"name": "A", "components": [{"type": "ParticleBurst", "count": -1}]}])",
       "count must be 0..512"},
      {"burst lifetime",
       R"([{"name": "A", "components": [{"type": "ParticleBurst", "lifetime": 0}]}])",
       "lifetime must be a number > 0"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadLevel(c.objects)) << c.what;
    int errors = 0;
    std::string last;
    // Keeps the text of the last error, so the message that names the cause must be the last one
    // logged at error level. With no error `last` stays empty and the searches below fail too.
    for (const auto& line : logLines().Lines())
      if (line.level == LogLevel::Error) {
        errors++;
        last = line.text;
      }
    EXPECT_GE(errors, 1) << c.what;
    EXPECT_NE(last.find(c.expected), std::string::npos) << c.what << ": " << last;
    EXPECT_NE(last.find("Level"), std::string::npos) << c.what << ": " << last;  // the file
    // Gives the next case an empty log, so an old error cannot satisfy its checks.
    logLines().Clear();
  }
}

TEST_F(RenderComponentsTest, IdleMotionMovesOnlyTheDrawing) {
  ASSERT_TRUE(LoadLevel(R"([{"name": "Coin", "position": [2, 0, 0], "components": [
      {"type": "MeshRenderer", "model": "Rig", "center": [0, 0.5, 0], "size": [2, 2, 2],
       "bobHeight": 0.25, "bobPeriod": 2, "spinSpeed": 90}]}])"));
  // The bob is a sine: with a 2 s period, 0.5 s is a quarter turn (+0.25 m) and 1.5 s three
  // quarters (-0.25 m).
  auto* coin = scene().FindByPath("Coin")->GetComponent<MeshRenderer>();
  EXPECT_NEAR(coin->BobOffset(0.5), 0.25f, 1e-6f);  // a quarter period: the top
  EXPECT_NEAR(coin->BobOffset(1.5), -0.25f, 1e-6f);
  // 5 s at 90 degrees per second is 450, and 450 - 360 = 90.
  EXPECT_NEAR(coin->SpinAngle(5), 90.0f, 1e-4f);  // 450 degrees wrapped
  // At 1 s: spun 90 degrees (+Z toward +X), at the bob's middle, the model scaled by 2.
  const Mat4 m = coin->LocalMatrix(1.0);
  // Point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the centre to (2,
  // 0.5, 0). The object's own position is not in this matrix; with it, x would be 4.
  EXPECT_TRUE(VecNear(Vec3(m * Vec4(0, 0, 1, 1)), {2, 0.5f, 0}, 1e-5f));
  EXPECT_TRUE(VecNear(coin->transform().Position(), {2, 0, 0}, 1e-6f));  // the object stays

  // A primitive's size is in its mesh, not in the matrix.
  coin->model = nullptr;
  // The size field is still 2, yet the same point now lands at x = 1 because the matrix no longer
  // scales.
  coin->primitive = "box";
  EXPECT_TRUE(VecNear(Vec3(coin->LocalMatrix(1.0) * Vec4(0, 0, 1, 1)), {1, 0.5f, 0}, 1e-5f));
}

TEST_F(RenderComponentsTest, ModelPartsFollowThePoseAndReRootANode) {
  // The mapping overrides the rig's own Swing clip, which only turns the arm; Lift moves it, so
  // the pose shows up in a translation.
  ASSERT_TRUE(LoadLevel(Character(R"("stateClips": ["Swing=Lift", "Grounded=Idle"])")));
  GameObject* hero = scene().FindByPath("Hero");
  auto* renderer = hero->GetComponent<MeshRenderer>();
  std::vector<ModelPart> parts;
  CollectModelParts(*renderer, parts);
  ASSERT_EQ(parts.size(), 1u);  // only the arm carries a mesh
  EXPECT_EQ(parts[0].node, kRigArm);
  // Column 3 of a glm matrix is its translation. Root stands at 1 m and Arm 0.5 m above it, giving
  // 1.5.
  EXPECT_TRUE(VecNear(Vec3(parts[0].matrix[3]), {0, 1.5f, 0}, 1e-5f));  // rest: not posed yet

  Frames(30);  // Swing plays Lift: half a second in, the arm has risen 1 m over the root
  CollectModelParts(*renderer, parts);
  // Still one part although the same vector is passed again: collecting replaces the old contents
  // instead of adding to them.
  ASSERT_EQ(parts.size(), 1u);
  // The pose is relative to the parent, so Root's 1 m is added below. Reading the value back,
  // rather than expecting exactly 1, keeps the test independent of which moment of the clip was
  // sampled last.
  const float lift = hero->GetComponent<AnimatedModel>()->LocalPose()[kRigArm].translation.y;
  EXPECT_GT(lift, 0.9f);
  EXPECT_TRUE(VecNear(Vec3(parts[0].matrix[3]), {0, 1 + lift, 0}, 1e-5f));

  // Drawing only the arm drops the root's metre: the arm sits where its own pose puts it.
  renderer->node = "Arm";
  CollectModelParts(*renderer, parts);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_TRUE(VecNear(Vec3(parts[0].matrix[3]), {0, lift, 0}, 1e-5f));
  // Root has nothing above it to drop, so the result equals the whole model's. Its own mesh is
  // absent, but the arm below it is still collected.
  renderer->node = "Root";
  CollectModelParts(*renderer, parts);
  EXPECT_TRUE(VecNear(Vec3(parts[0].matrix[3]), {0, 1 + lift, 0}, 1e-5f));
}

TEST_F(RenderComponentsTest, ParticleBurstStartsWhenItWakes) {
  ASSERT_TRUE(LoadLevel("[]"));
  // Moves game time off zero first, so a start time left at 0 could not pass for the right one.
  Seconds(1);
  GameObject& o = scene().CreateObject("Spark");
  auto& burst = o.AddComponent<ParticleBurst>();
  const double now = engine().time().GameTime();
  // No frame runs between AddComponent and this check, so the start time must be set while the
  // component is being added.
  EXPECT_DOUBLE_EQ(burst.startTime(), now);
  EXPECT_TRUE(burst.IsAlive(now + burst.lifetime * 0.9));
  // The end is exclusive: at exactly `lifetime` seconds the burst is over.
  EXPECT_FALSE(burst.IsAlive(now + burst.lifetime));
}

TEST_F(RenderComponentsTest, LightingDefaultsAndSceneOverrides) {
  ASSERT_TRUE(LoadLevel("[]"));
  const Lighting defaults = Lighting::FromScene(scene());
  const Lighting plain;
  // FromScene returns a unit direction, so the struct's raw default is normalised before
  // comparing.
  EXPECT_TRUE(VecNear(defaults.sunDirection, glm::normalize(plain.sunDirection), 1e-6f));
  EXPECT_EQ(defaults.sunColour, plain.sunColour);
  EXPECT_FLOAT_EQ(defaults.sunIntensity, plain.sunIntensity);
  EXPECT_EQ(defaults.skyAmbient, plain.skyAmbient);
  EXPECT_FLOAT_EQ(defaults.fogEnd, plain.fogEnd);
  EXPECT_LT(defaults.sunDirection.y, 0.0f);  // the sun shines down
  EXPECT_LT(defaults.fogStart, defaults.fogEnd);

  ASSERT_TRUE(LoadLevel("[]", R"({"sunDirection": [0, -2, 0], "sunColour": "#ff0000",
      "sunIntensity": 2.5, "skyAmbient": [0.1, 0.2, 0.3], "groundAmbient": [0.3, 0.2, 0.1],
      "fogColour": [1, 1, 1], "fogStart": 5, "fogEnd": 50})"))
      << logLines().Lines().back().text;
  // Direction (0, -2, 0) comes back with length 1. Colours may be hex text or three numbers, and
  // both get alpha 1.
  const Lighting l = Lighting::FromScene(scene());
  EXPECT_TRUE(VecNear(l.sunDirection, {0, -1, 0}, 1e-6f));
  EXPECT_EQ(l.sunColour, (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(l.sunIntensity, 2.5f);
  EXPECT_EQ(l.skyAmbient, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(l.groundAmbient, (Color{0.3f, 0.2f, 0.1f, 1}));
  EXPECT_EQ(l.fogColour, (Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(l.fogStart, 5);
  EXPECT_FLOAT_EQ(l.fogEnd, 50);

  // A zero sun direction cannot light anything: the default stands in.
  ASSERT_TRUE(LoadLevel("[]", R"({"sunDirection": [0, 0, 0]})"));
  // `defaults` is a copy of the values, so it outlives the reloads in between.
  EXPECT_TRUE(VecNear(Lighting::FromScene(scene()).sunDirection, defaults.sunDirection, 1e-6f));

  // Wrong type, number out of range, too few colour components, and a number where a vector
  // belongs. Each must fail the load with exactly one error.
  for (const char* bad : {R"({"sunIntensity": "bright"})", R"({"sunIntensity": 50})",
                          R"({"fogColour": [1, 1]})", R"({"sunDirection": 3})"}) {
    EXPECT_FALSE(LoadLevel("[]", bad)) << bad;
    EXPECT_EQ(ErrorCount(logLines()), 1) << bad;
    logLines().Clear();
  }
}

}  // namespace
}  // namespace rb::test
