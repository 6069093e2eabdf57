#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/physics/PhysicsFixture.h"
#include "platform/scene/Assets.h"

namespace rb::test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

// What stands at a spot in a pairing case.
enum class Thing {
  Static,       // a solid box, no body
  Moved,        // a solid box without a body that code moves every frame
  Trigger,      // a trigger box, no body
  Body,         // a dynamic box
  BodyTrigger,  // a body whose only collider is a trigger
  Kinematic,    // a kinematic box
};

// Nudges its object a little every frame, as a navmesh agent carries a fighter.
class Nudger : public Component {
 public:
  void Update() override { transform().Translate({0.001f, 0, 0}); }
};

class PhysicsFilterTest : public PhysicsFixture {
 protected:
  GameObject& Place(const std::string& name, Thing thing, Vec3 at,
                    const std::string& layer = "Default") {
    GameObject& o = Object(name, at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetLayer(layer);
    box.SetIsTrigger(thing == Thing::Trigger || thing == Thing::BodyTrigger);
    if (thing == Thing::Moved) o.AddComponent<Nudger>();
    if (thing == Thing::Body || thing == Thing::BodyTrigger || thing == Thing::Kinematic) {
      auto& body = o.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetIsKinematic(thing == Thing::Kinematic);
    }
    o.AddComponent<ContactLog>(&lines);
    return o;
  }
};

struct PairCase {
  const char* name;
  Thing a, b;
  bool pairs;  // reaches the narrowphase, and the two hear of each other
  const char* hook = nullptr;
};

TEST_F(PhysicsFilterTest, CollidersWithoutBodiesNeverPairWhateverTheirKind) {
  const PairCase cases[] = {
      {"static-static", Thing::Static, Thing::Static, false},
      {"trigger-static", Thing::Trigger, Thing::Static, false},
      {"trigger-trigger", Thing::Trigger, Thing::Trigger, false},
      {"moved-trigger", Thing::Moved, Thing::Trigger, false},
      {"moved-static", Thing::Moved, Thing::Static, false},
      {"kinematic-static", Thing::Kinematic, Thing::Static, false},
      {"body trigger-static", Thing::BodyTrigger, Thing::Static, true, "TriggerEnter"},
      {"body trigger-trigger", Thing::BodyTrigger, Thing::Trigger, true, "TriggerEnter"},
      {"body-trigger", Thing::Body, Thing::Trigger, true, "TriggerEnter"},
      {"kinematic-trigger", Thing::Kinematic, Thing::Trigger, true, "TriggerEnter"},
      {"body-moved", Thing::Body, Thing::Moved, true, "CollisionEnter"},
      {"body-static", Thing::Body, Thing::Static, true, "CollisionEnter"},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    lines.clear();
    Place("A", c.a, {0, 0, 0});
    Place("B", c.b, {0.9f, 0, 0});  // clear of the point a trigger-only body has
    Steps(3);
    EXPECT_EQ(physics().BroadphasePairCount(), c.pairs ? 1 : 0);
    const Lines expected =
        c.pairs ? Lines{std::string("A.") + c.hook + ":B", std::string("B.") + c.hook + ":A"}
                : Lines{};
    EXPECT_EQ(lines, expected);
    ShutDown();
  }
}

// A body-less collider moved by code looks for bodies alone, or through the whole tree when
// there are many bodies about: either way a packed crowd carried across still bodies must
// meet and leave them alike, and never pair within itself.
TEST_F(PhysicsFilterTest, ACrowdCarriedAcrossStillBodiesMeetsAndLeavesThem) {
  Lines heard[2];
  for (int farBodies : {0, 60}) {
    SCOPED_TRACE(farBodies);
    Reset();
    lines.clear();
    Place("Still", Thing::Body, {0, 0, 0});
    Place("Kinematic", Thing::Kinematic, {0, 0, 3});
    for (int i = 0; i < farBodies; ++i)
      Crate("Far" + std::to_string(i), {100.0f + 2.0f * static_cast<float>(i), 0, 100}, false);
    // Triggers cross both bodies; the solids, which would push the dynamic one, only the
    // kinematic one (which they never touch).
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 3; ++i) {
      const float x = -4.0f - 0.6f * static_cast<float>(i);
      crowd.push_back(&Place("Row" + std::to_string(i), Thing::Trigger, {x, 0, 0}));
      crowd.push_back(&Place("Lane" + std::to_string(i), Thing::Trigger, {x, 0, 3}));
      crowd.push_back(&Place("Solid" + std::to_string(i), Thing::Moved, {x - 0.3f, 0, 3}));
    }
    int peak = 0;
    for (int step = 0; step < 48; ++step) {
      for (GameObject* o : crowd) o->transform().Translate({0.25f, 0, 0});
      Steps(1);
      peak = std::max(peak, physics().BroadphasePairCount());
    }
    EXPECT_EQ(peak, 6);  // each trigger with the body in its row, all at once
    EXPECT_EQ(physics().BroadphasePairCount(), 0);
    heard[farBodies ? 1 : 0] = lines;
    ShutDown();
  }
  auto meets = [](const char* body, const char* trigger, const char* hook) {
    return Lines{std::string(body) + "." + hook + ":" + trigger,
                 std::string(trigger) + "." + hook + ":" + body};
  };
  Lines expected;
  for (const char* hook : {"TriggerEnter", "TriggerExit"})
    for (int i = 0; i < 3; ++i) {
      const std::string row = "Row" + std::to_string(i), lane = "Lane" + std::to_string(i);
      for (const Lines& l :
           {meets("Still", row.c_str(), hook), meets("Kinematic", lane.c_str(), hook)})
        expected.insert(expected.end(), l.begin(), l.end());
    }
  EXPECT_EQ(heard[0], heard[1]);
  EXPECT_EQ(heard[0], expected);
}

struct LayerCase {
  const char* name;
  Names pairsOff;
  const char* layerA;
  const char* layerB;
  bool pairs;
};

TEST_F(PhysicsFilterTest, LayersTheSceneKeepsApartNeverPair) {
  const LayerCase cases[] = {
      {"all meet by default", {}, "Ghost", "Default", true},
      {"pair off", {"Ghost/Default"}, "Ghost", "Default", false},
      {"pair off written the other way", {"Default/Ghost"}, "Ghost", "Default", false},
      {"a layer apart from itself", {"Ghost/Ghost"}, "Ghost", "Ghost", false},
      {"still meets the others", {"Ghost/Ghost"}, "Ghost", "Wall", true},
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    lines.clear();
    scene().SetSetting("layers", Names{"Ghost", "Wall"});
    scene().SetSetting("layerPairsOff", c.pairsOff);
    Place("A", Thing::Body, {0, 0, 0}, c.layerA);
    Place("B", Thing::Trigger, {0.5f, 0, 0}, c.layerB);
    Steps(3);
    EXPECT_EQ(physics().BroadphasePairCount(), c.pairs ? 1 : 0);
    EXPECT_EQ(lines.size(), c.pairs ? 2u : 0u);
    ShutDown();
  }
}

TEST_F(PhysicsFilterTest, MovingAColliderToALayerApartEndsThePairing) {
  scene().SetSetting("layers", Names{"Ghost"});
  scene().SetSetting("layerPairsOff", Names{"Ghost/Default"});
  Place("A", Thing::Body, {0, 0, 0});
  GameObject& b = Place("B", Thing::Trigger, {0.5f, 0, 0});
  Steps(2);
  EXPECT_EQ(physics().BroadphasePairCount(), 1);
  b.GetComponent<BoxCollider>()->SetLayer("Ghost");
  Steps(2);
  EXPECT_EQ(physics().BroadphasePairCount(), 0);
}

// Colliders are looked at again only when they, their object or an ancestor changed: these
// changes must all still reach the world.
TEST_F(PhysicsFilterTest, ChangesThroughParentsAndSettersReachTheWorld) {
  GameObject& parent = Object("Parent", {0, 0, 0});
  GameObject& child = Object("Child", {0, 0, 0}, &parent.transform());
  auto& box = child.AddComponent<BoxCollider>();
  Steps(1);
  RaycastHit hit;
  auto hitsAt = [&](float x) { return physics().Raycast({x, 5, 0}, {0, -1, 0}, 10, hit); };
  ASSERT_TRUE(hitsAt(0));

  parent.transform().SetPosition({3, 0, 0});  // the parent moves: the child's box follows
  Steps(1);
  EXPECT_FALSE(hitsAt(0));
  EXPECT_TRUE(hitsAt(3));

  parent.transform().SetLocalScale({4, 1, 1});  // the parent grows: so does the box
  Steps(1);
  EXPECT_TRUE(hitsAt(4.5f));

  box.SetSize({0.1f, 1, 1});  // a setter on the collider itself
  Steps(1);
  EXPECT_FALSE(hitsAt(4.5f));

  GameObject& other = Object("Other", {-6, 0, 0});
  child.transform().SetParent(&other.transform(), false);  // a new parent
  Steps(1);
  EXPECT_TRUE(hitsAt(-6));
  EXPECT_FALSE(hitsAt(3));
}

TEST_F(PhysicsFilterTest, AnUnknownLayerIsOneLoadErrorLine) {
  struct Case {
    const char* what;
    const char* scene;
    const char* expected;
  };
  const Case cases[] = {
      {"collider", R"({"settings": {"layers": ["Ghost"]},
        "objects": [{"name": "A", "components": [{"type": "BoxCollider", "layer": "Gost"}]}]})",
       "at /objects/0/components/0: unknown collision layer \"Gost\" (known: Default, Ghost)"},
      {"layer pair", R"({"settings": {"layers": ["Ghost"], "layerPairsOff": ["Ghost/Wall"]},
        "objects": [{"name": "A", "components": [{"type": "BoxCollider"}]}]})",
       "layer pair \"Ghost/Wall\" names unknown layer \"Wall\""},
      {"pair without a slash", R"({"settings": {"layerPairsOff": ["Default"]},
        "objects": [{"name": "A", "components": [{"type": "BoxCollider"}]}]})",
       "layer pair \"Default\" must be written \"A/B\""},
      {"layer twice", R"({"settings": {"layers": ["Ghost", "Ghost"]},
        "objects": [{"name": "A", "components": [{"type": "BoxCollider"}]}]})",
       "collision layer \"Ghost\" is listed twice"},
      {"too many layers", R"({"settings": {"layers": ["A", "B", "C", "D", "E", "F", "G", "H"]},
        "objects": [{"name": "A", "components": [{"type": "BoxCollider"}]}]})",
       "at most 7 collision layers besides Default"},
      {"names that are not text", R"({"settings": {"layers": [1]}})",
       "scene setting \"layers\" must be a list of a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logLines().Clear();
    ResetWithAssets({{"scenes/Bad.json", c.scene}});
    EXPECT_FALSE(engine().LoadSceneNow("Bad"));
    ASSERT_EQ(logLines().Lines().size(), 1u) << logLines().Lines().front().text;
    EXPECT_NE(logLines().Lines()[0].text.find(c.expected), std::string::npos)
        << logLines().Lines()[0].text;
  }
}

TEST_F(PhysicsFilterTest, ASceneFileSetsLayersAndTheirPairs) {
  ResetWithAssets({{"scenes/Yard.json", R"({
    "settings": {"layers": ["Ghost"], "layerPairsOff": ["Ghost/Default"]},
    "objects": [
      {"name": "Ghost", "components": [{"type": "SphereCollider", "layer": "Ghost"},
                                       {"type": "Rigidbody", "useGravity": false}]},
      {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}]}
    ]})"}});
  ASSERT_TRUE(engine().LoadSceneNow("Yard"));
  Steps(2);
  EXPECT_EQ(scene().Find("Ghost")->GetComponent<SphereCollider>()->layer(), "Ghost");
  EXPECT_EQ(physics().BroadphasePairCount(), 0);
}

}  // namespace
}  // namespace rb::test
