// Scene and template files written by hand or by tools can be wrong in any way; each wrong one
// is one error line and no scene, quickly, whatever its size or shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneBuilder.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Has one field for each kind of limit tested below: numbers, a vector, a list, bindings and a
// template reference.
class Knob : public Component {
 public:
  int count = 0;
  float speed = 0;
  Vec3 offset{0, 0, 0};
  std::vector<int> codes;
  std::vector<Binding> onPoke;
  const Prefab* spawn = nullptr;
  void Describe(Fields& f) override {
    f.Ref("spawn", spawn);
    f.Value("count", count);
    f.Value("speed", speed);
    f.Value("offset", offset);
    f.Value("codes", codes);
    f.Bindings("onPoke", onPoke);
    f.Handler("Poke", &Knob::Poke);
  }
  // Does nothing, because these tests need a handler that can be found by name and never look at a
  // call.
  void Poke() {}
};

class SceneLimitsTest : public EngineTest {
 protected:
  // Loads `scene` as scenes/S.json (with `files` beside it); the one error line, or "" when
  // the scene loaded.
  std::string LoadError(const std::string& scene, std::map<std::string, std::string> files = {}) {
    // The scene takes this name even if files already holds an entry for it.
    files["scenes/S.json"] = scene;
    logLines().Clear();
    ResetWithAssets(files);
    // Must follow the reset, which brings a new engine without this component type.
    engine().components().Register<Knob>("Knob");
    if (engine().LoadSceneNow("S")) return "";
    EXPECT_EQ(logLines().Lines().size(), 1u);
    // The "?" keeps a failed load without a log line apart from success, which is the empty
    // string.
    return logLines().Lines().empty() ? "?" : logLines().Lines().back().text;
  }
};

// Joins n copies with commas and adds no brackets: Repeat("1", 3) gives 1,1,1. The first copy gets
// no comma, so the result can stand directly inside a JSON list.
std::string Repeat(const std::string& item, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// Holds strings and not plain pointers, because many of the scenes are put together at run time.
struct Case {
  const char* what;
  std::string scene;
  std::string expected;  // the error line contains this
};

TEST_F(SceneLimitsTest, WrongValuesAreOneLineAtTheirPointer) {
  // This prefix and the next one stop in the middle of a JSON object. Each case adds its own part
  // and then closes the component or override, its list, the object, the object list and the root.
  const std::string knob = R"({"objects": [{"name": "A", "components": [{"type": "Knob", )";
  const std::string use = R"({"objects": [{"prefab": "T", "overrides": [)";
  // The numbers fail at different stages. 1e400 does not fit a double, so parsing itself fails;
  // 1e300 fits a double but not a float, whose largest value is about 3.4e38, and 1e39 is just
  // past that. 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were cast to a
  // signed 64-bit integer. In the line break cases JSON decodes \r\n to real control characters,
  // which the message has to show escaped.
  const Case cases[] = {
      {"number beyond a double", knob + R"("speed": 1e400}]}]})",
       "at /objects/0/components/0/speed: number overflow parsing '1e400'"},
      {"number beyond a float", knob + R"("speed": 1e300}]}]})",
       "at /objects/0/components/0/speed: field \"speed\" must be a number within a float's range"},
      {"vector beyond a float", knob + R"("offset": [0, -1e39, 0]}]}]})",
       "at /objects/0/components/0/offset: field \"offset\" must be [x, y, z]"},
      {"position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
       "at /objects/0: \"position\" must be [x, y, z]"},
      {"integer beyond 64 bits signed", knob + R"("count": 18446744073709551615}]}]})",
       "at /objects/0/components/0/count: field \"count\" must be a 32-bit integer"},
      {"override path a number", use + R"({"path": 5}]}]})",
       "at /objects/0/overrides/0/path: \"path\" must be a string, not number"},
      {"override index a string", use + R"({"components": [{"type": "Knob", "index": "x"}]}]}]})",
       "at /objects/0/overrides/0/components/0/index: \"index\" must be a whole number from 0 to "
       "63"},
      {"override index negative", use + R"({"components": [{"type": "Knob", "index": -1}]}]}]})",
       "at /objects/0/overrides/0/components/0/index: \"index\" must be a whole number"},
      {"override index huge", use + R"({"components": [{"type": "Knob", "index": 1e400}]}]}]})",
       "at /objects/0/overrides/0/components/0/index: number overflow"},
      {"template name with a line break", R"({"objects": [{"prefab": "T\r\nforged"}]})",
       "at /objects/0: \"T\\r\\nforged\" is not a template name"},
      {"asset name with a line break", knob + R"("spawn": "T\r\nforged"}]}]})",
       "at /objects/0/components/0/spawn: field \"spawn\": \"T\\r\\nforged\" is not a template name"},
  };
  // The template has a single Knob, so the override cases reach their own fault and do not stop at
  // a missing template.
  const std::map<std::string, std::string> files = {
      {"prefabs/T.json", R"({"name": "T", "components": [{"type": "Knob"}]})"}};
  for (const Case& c : cases) {
    const std::string error = LoadError(c.scene, files);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find("S.json"), std::string::npos) << c.what << ": " << error;
    // A name taken from the file must not split the message, or one error would look like two log
    // lines.
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << c.what << ": " << error;
  }
}

// Nests depth objects called N around one Leaf, so the result is depth + 1 objects deep:
// Children(2) is N, N, Leaf. Each opening part is closed by one "]}" in the second loop.
std::string Children(int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += R"({"name": "N", "children": [)";
  out += R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) out += "]}";
  return out;
}

TEST_F(SceneLimitsTest, DeepAndCrowdedFilesAreRefusedQuickly) {
  const std::string knob = R"({"type": "Knob"})";
  const std::string poke = R"({"target": "A", "component": "Knob", "handler": "Poke"})";
  std::string deepBinding;
  // The brackets are never closed, so the depth has to be refused while reading, before the end of
  // the text becomes the error.
  for (int i = 0; i < 100000; ++i) deepBinding += "[";
  // Two depth limits are involved. Children(40) makes 41 nested objects, and with an object and a
  // list per level plus the root this is 83 JSON levels: below 100, so the object limit of 32
  // answers. In the case of 20,000 children, A is the first object and children 0 to 9998 fill the
  // 10,000, so child 9999 is the first one too many.
  const Case cases[] = {
      {"objects 30,000 deep", R"({"objects": [)" + Children(30000) + "]}",
       "nested deeper than 100 levels"},
      {"objects past their nesting limit", R"({"objects": [)" + Children(40) + "]}",
       "objects nest more than 32 deep"},
      {"binding nested 100,000 deep",
       R"({"objects": [{"name": "A", "components": [{"type": "Knob", "onPoke": [)" + deepBinding,
       "nested deeper than 100 levels"},
      {"20,000 components",
       R"({"objects": [{"name": "A", "components": [)" + Repeat(knob, 20000) + "]}]}",
       "at /objects/0/components: more than 64 components on one object"},
      {"20,000 children",
       R"({"objects": [{"name": "A", "children": [)" + Repeat(R"({"name": "C"})", 20000) + "]}]}",
       "at /objects/0/children/9999: more than 10000 objects"},
      {"20,000 bindings",
       R"({"objects": [{"name": "A", "components": [{"type": "Knob", "onPoke": [)" +
           Repeat(poke, 20000) + "]}]}]}",
       "at /objects/0/components/0/onPoke: field \"onPoke\" lists more than 1000 bindings"},
      {"20,000 list values",
       R"({"objects": [{"name": "A", "components": [{"type": "Knob", "codes": [)" +
           Repeat("1", 20000) + "]}]}]}",
       "field \"codes\" must be a list of at most 1000 items"},
      {"20,000 overrides",
       R"({"objects": [{"name": "A", "overrides": [)" + Repeat(R"({"tag": "X"})", 20000) + "]}]}",
       "at /objects/0/overrides: more than 1000 overrides"},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.scene);
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(SceneLimitsTest, FilesAtTheLimitsStillLoad) {
  const std::string poke = R"({"target": "A", "component": "Knob", "handler": "Poke"})";
  // Every count lands exactly on its limit or below it. A, 30 objects N and the Leaf are 32 deep,
  // which is kMaxObjectDepth. Those 32 objects plus kMaxObjects - 32 childless ones make
  // kMaxObjects in total. The bindings are counted per field, so 100 on each of the 64 components
  // stay below the 1000 allowed.
  const std::string text =
      R"({"objects": [{"name": "A", "components": [)" +
      Repeat(R"({"type": "Knob", "onPoke": [)" + Repeat(poke, 100) + "]}",
             SceneBuilder::kMaxComponents) +
      R"(], "children": [)" + Children(SceneBuilder::kMaxObjectDepth - 2) + "," +
      Repeat(R"({"name": "C"})", SceneBuilder::kMaxObjects - SceneBuilder::kMaxObjectDepth) +
      "]}]}";
  EXPECT_EQ(LoadError(text), "");
  // The component count shows that the list was built in full and not cut short at the limit.
  EXPECT_EQ(scene().FindByPath("A")->GetComponents<Knob>().size(),
            static_cast<std::size_t>(SceneBuilder::kMaxComponents));
}

}  // namespace
}  // namespace rb::test
