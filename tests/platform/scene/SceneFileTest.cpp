/*
 * Loads scenes from asset files held in memory and checks what the loader builds from them, or the
 * error it logs. Sample describes a field of many kinds, so one scene can exercise values,
 * references, templates and event bindings together. Each test first calls UseAssets, which
 * replaces the engine, then registers whatever else it needs, and then loads a scene by name.
 * Failed loads are judged by their log lines, which give the file position or the JSON pointer of
 * the problem.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/scene/Prefab.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using nlohmann::json;

// Every kind of field a scene file can set.
class Sample : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  Vec2 size{0, 0};
  Vec3 offset{0, 0, 0};
  Color tint;
  Quat turn{1, 0, 0, 0};
  std::vector<int> codes;
  std::vector<std::string> words;
  GameObject* target = nullptr;
  Transform* where = nullptr;
  Sample* peer = nullptr;
  std::vector<Transform*> points;
  const Prefab* spawn = nullptr;
  std::vector<Binding> onPoke;
  int poked = 0;
  // Stays -1 until Awake runs, then becomes 1 if target was already set and 0 if it was not. The
  // tests use it to see the order of wiring and waking.
  int awakeSawTarget = -1;

  // The quoted names are the keys a scene file uses. A key that is not described here is an error,
  // as the "cout" case below shows.
  void Describe(Fields& f) override {
    f.Value("count", count);
    f.Value("speed", speed);
    f.Value("flag", flag);
    f.Value("label", label);
    f.Value("size", size);
    f.Value("offset", offset);
    f.Value("tint", tint);
    f.Value("turn", turn);
    f.Value("codes", codes);
    f.Value("words", words);
    f.Ref("target", target);
    f.Ref("where", where);
    f.Ref("peer", peer);
    f.RefList("points", points);
    f.Ref("spawn", spawn);
    f.Bindings("onPoke", onPoke);
    // Makes Poke available by name to the "handler" entry of a binding. Without it the binding in
    // Level.json would fail as an unknown handler.
    f.Handler("Poke", &Sample::Poke);
  }
  // An empty string accepts the data. Other text refuses the scene and becomes the end of the
  // error line, after the component's pointer.
  std::string CheckData() const override { return count < 0 ? "count must not be negative" : ""; }
  void Awake() override { awakeSawTarget = target ? 1 : 0; }
  void Poke() { poked++; }
  void FirePoke() {
    for (const Binding& b : onPoke) b.Fire();
  }
};

class SceneFileTest : public EngineTest {
 protected:
  // Serves the engine the fixture starts with. The registration belongs to the engine, so
  // UseAssets has to repeat it.
  SceneFileTest() { engine().components().Register<Sample>("Sample"); }

  // A new engine over these asset files, with Sample registered again.
  void UseAssets(const std::map<std::string, std::string>& files) {
    ResetWithAssets(files);
    engine().components().Register<Sample>("Sample");
  }
};

TEST_F(SceneFileTest, LoadsValuesReferencesTemplatesAndBindings) {
  // Hub refers to Later and Later/Deep, which stand after it in the file, so references can only
  // be resolved once the objects exist. Marker2 changes two things of its template: count on the
  // root, which is the empty path, and the active state of Inner.
  UseAssets({{"prefabs/Marker.json", R"({"name": "Marker", "tag": "Pickup",
      "components": [{"type": "Sample", "label": "from template", "target": "Inner"}],
      "children": [{"name": "Inner"}]})"},
             {"scenes/Level.json", R"({
    "settings": {"agentRadius": 0.4},
    "objects": [
      {"name": "Hub", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Sample", "count": 7, "speed": 2.5, "flag": true, "label": "hub",
         "size": [3, 4], "offset": [1, 0, -1], "tint": "#ff000080", "turn": [0, 90, 0],
         "codes": [1, 2, 3], "words": ["a", "b"], "target": "Later/Deep", "where": "Later",
         "peer": "Later/Deep", "points": ["Later", "Later/Deep"], "spawn": "Marker",
         "onPoke": [{"target": "Later/Deep", "component": "Sample", "handler": "Poke"}]}]},
      {"name": "Later", "active": false, "children": [
        {"name": "Deep", "components": [{"type": "Sample", "enabled": false}]}]},
      {"prefab": "Marker", "name": "Marker2", "position": [5, 0, 0],
       "overrides": [{"path": "", "components": [{"type": "Sample", "count": 9}]},
                     {"path": "Inner", "active": false}]}
    ]})"}});
  // On failure the last log line is printed, which is the loader's own reason.
  ASSERT_TRUE(engine().LoadSceneNow("Level")) << logLines().Lines().back().text;

  GameObject* hub = scene().FindByPath("Hub");
  ASSERT_NE(hub, nullptr);
  auto* s = hub->GetComponent<Sample>();
  EXPECT_EQ(s->count, 7);
  EXPECT_FLOAT_EQ(s->speed, 2.5f);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(s->label, "hub");
  EXPECT_EQ(s->size, Vec2(3, 4));
  EXPECT_EQ(s->offset, Vec3(1, 0, -1));
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so 128 / 255.
  EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-6);
  // A turn of 90 degrees about y takes the forward direction onto +x, which checks both the unit
  // and the sign of the angles.
  EXPECT_NEAR((s->turn * kForward).x, 1.0f, 1e-5);
  EXPECT_EQ(s->codes, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s->words, (std::vector<std::string>{"a", "b"}));
  // Later is inactive, yet it and its child are found by path and can be the target of references.
  GameObject* deep = scene().FindByPath("Later/Deep");
  EXPECT_EQ(s->target, deep);
  EXPECT_EQ(s->where, &scene().FindByPath("Later")->transform());
  EXPECT_EQ(s->peer, deep->GetComponent<Sample>());
  EXPECT_EQ(s->points.size(), 2u);
  ASSERT_NE(s->spawn, nullptr);
  EXPECT_EQ(s->spawn->name(), "Marker");
  EXPECT_EQ(s->awakeSawTarget, 1);  // references are wired before anything wakes
  EXPECT_NEAR(hub->transform().Position().y, 2.0f, 1e-6);
  EXPECT_DOUBLE_EQ(scene().Setting("agentRadius", 0), 0.4);

  EXPECT_FALSE(deep->GetComponent<Sample>()->enabled());
  // Deep's Sample is disabled and its parent inactive, but a binding still reaches its handler.
  s->FirePoke();
  EXPECT_EQ(deep->GetComponent<Sample>()->poked, 1);

  GameObject* marker = scene().FindByPath("Marker2");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->tag(), "Pickup");
  auto* ms = marker->GetComponent<Sample>();
  // The override replaces count and leaves the template's other fields alone, so label keeps the
  // template's text.
  EXPECT_EQ(ms->count, 9);
  EXPECT_EQ(ms->label, "from template");
  EXPECT_EQ(ms->target, scene().FindByPath("Marker2/Inner"));  // template paths are its own
  EXPECT_FALSE(scene().FindByPath("Marker2/Inner")->activeSelf());

  // Instantiating the template at run time wakes it at once, at the given place.
  GameObject* spawned = scene().Instantiate(*s->spawn, {0, 2.3f, 0}, IdentityQuat());
  ASSERT_NE(spawned, nullptr);
  // The template's own "target" is wired before Awake here too, just as in a scene load.
  EXPECT_EQ(spawned->GetComponent<Sample>()->awakeSawTarget, 1);
  EXPECT_NEAR(spawned->transform().Position().y, 2.3f, 1e-6);
}

struct BadCase {
  const char* what;
  const char* scene;
  const char* expected;  // the error line must contain this
};

TEST_F(SceneFileTest, BrokenFilesGiveOneLineNamingFilePositionAndProblem) {
  // A syntax error is placed by line and column; the first case has its stray comma on the third
  // line. Most later cases give a JSON pointer instead: /objects/0/components/0/count is the field
  // count of the first component of the first object, counted from zero.
  const BadCase cases[] = {
      {"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "Bad.json: line 3, column"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "at /objects/0/components/0: unknown component \"Nope\""},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "cout": 1}]}]})",
       "unknown field \"cout\" on component Sample"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": 1.5}]}]})",
       "at /objects/0/components/0/count: field \"count\" must be an integer"},
      {"missing reference", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "target": "B/C"}]}]})",
       "at /objects/0/components/0/target: no object at \"B/C\""},
      {"reference lacks component", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "peer": "B"}]}, {"name": "B"}]})",
       "at /objects/0/components/0/peer"},
      {"unknown handler", R"({"objects": [{"name": "A", "components": [{"type": "Sample",
         "onPoke": [{"target": "A", "component": "Sample", "handler": "Pokee"}]}]}]})",
       "at /objects/0/components/0/onPoke/0: unknown handler \"Pokee\""},
      {"unknown template", R"({"objects": [{"prefab": "Ghost"}]})", "template \"Ghost\""},
      {"template outside its folder", R"({"objects": [{"prefab": "../scenes/Bad"}]})", "not a template name"},
      {"object without name", R"({"objects": [{"tag": "X"}]})", "needs a \"name\""},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
      {"misspelt setting", R"({"settings": {"agentRaduis": 0.4}})",
       "at /settings/agentRaduis: unknown scene setting \"agentRaduis\" (known: agentHeight, agentRadius"},
      {"setting of the wrong type", R"({"settings": {"agentRadius": "wide"}})",
       "at /settings/agentRadius: scene setting \"agentRadius\" must be a number, not string"},
      {"setting out of range", R"({"settings": {"agentHeight": -1}})",
       "at /settings/agentHeight: scene setting \"agentHeight\" must be within"},
      {"data a component rejects", R"({"objects": [{"name": "A", "components": [{"type": "Sample", "count": -1}]}]})",
       "at /objects/0/components/0: count must not be negative"},
  };
  for (const BadCase& c : cases) {
    // Bad.json is the only asset, so the template "Ghost" cannot be found.
    UseAssets({{"scenes/Bad.json", c.scene}});
    EXPECT_FALSE(engine().LoadSceneNow("Bad")) << c.what;
    // This is an assertion that ends the test, because the checks below read the first line.
    ASSERT_EQ(logLines().Lines().size(), 1u) << c.what;
    EXPECT_NE(logLines().Lines()[0].text.find(c.expected), std::string::npos)
        << c.what << ": " << logLines().Lines()[0].text;
    EXPECT_EQ(logLines().Lines()[0].level, LogLevel::Error);
    // The next case expects exactly one line, so it must start from an empty log.
    logLines().Clear();
  }
}

// An asset kind a module adds: fields of its type resolve through the module's resolver only.
class Swatch : public Asset {
 public:
  std::string name;
};
// Holds a single reference and a list, since both forms have to go through the resolver.
class Painter : public Component {
 public:
  Swatch* swatch = nullptr;
  std::vector<Swatch*> spares;
  void Describe(Fields& f) override {
    f.Ref("swatch", swatch);
    f.RefList("spares", spares);
  }
};

TEST_F(SceneFileTest, AssetKindsResolveThroughTheirRegisteredResolver) {
  // The map's nodes do not move, so pointers handed out by the resolver stay valid when entries
  // are added. std::less<> lets find take a string_view without building a string.
  std::map<std::string, Swatch, std::less<>> library;
  library["Red"].name = "Red";
  library["Blue"].name = "Blue";
  UseAssets({{"scenes/Paint.json", R"({"objects": [{"name": "P", "components": [
      {"type": "Painter", "swatch": "Red", "spares": ["Blue", "Red"]}]}]})"},
             {"scenes/Missing.json", R"({"objects": [{"name": "P", "components": [
      {"type": "Painter", "swatch": "Green"}]}]})"}});
  // Painter and the Swatch resolver are registered after UseAssets, because they would be lost
  // with the engine it replaces.
  engine().components().Register<Painter>("Painter");
  // The resolver returns the asset, or null with the reason in error. The loader puts the pointer
  // and the field name in front of that reason, as the check on "Green" shows.
  engine().assets().RegisterKind<Swatch>([&](std::string_view name, std::string& error) -> Swatch* {
    auto it = library.find(name);
    if (it != library.end()) return &it->second;
    error = "no swatch \"" + std::string(name) + "\"";
    return nullptr;
  });
  ASSERT_TRUE(engine().LoadSceneNow("Paint")) << logLines().Lines().back().text;
  auto* p = scene().FindByPath("P")->GetComponent<Painter>();
  EXPECT_EQ(p->swatch, &library["Red"]);
  // The size must hold before the element is read. The list keeps the file's order, Blue before
  // Red.
  ASSERT_EQ(p->spares.size(), 2u);
  EXPECT_EQ(p->spares[0]->name, "Blue");

  EXPECT_FALSE(engine().LoadSceneNow("Missing"));
  EXPECT_TRUE(logLines().Contains("at /objects/0/components/0/swatch: field \"swatch\": no swatch \"Green\""));
}

TEST_F(SceneFileTest, SelfIncludingTemplateIsCaught) {
  // Loop consists of nothing but itself, so expanding it would never end. The load is refused for
  // nesting too deeply.
  UseAssets({{"prefabs/Loop.json", R"({"prefab": "Loop"})"},
             {"scenes/S.json", R"({"objects": [{"prefab": "Loop"}]})"}});
  EXPECT_FALSE(engine().LoadSceneNow("S"));
  EXPECT_TRUE(logLines().Contains("too deeply"));
}

}  // namespace
}  // namespace rb::test
