/*
 * Checks how animator controllers are read from JSON, both by name through the engine, which keeps
 * what it loaded, and straight from a file. The shipped Player controller is examined for its
 * parameters, states, transitions and root motion. For bad input, one small valid document is
 * damaged in a single place per case, and the whole error text is compared, including the path to
 * the faulty value. The texts are therefore part of what is tested: rewording a message in the
 * loader means changing it here as well.
 */
#include "platform/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/Animation.h"
#include "support/EngineFixture.h"
#include "support/LogChecks.h"
#include "support/TempDir.h"

namespace rb::test {
namespace {

using nlohmann::json;
using Type = AnimatorController::ParameterType;

class AnimatorControllerTest : public EngineTest {};

TEST_F(AnimatorControllerTest, PlayerControllerLoadsAsWritten) {
  const AnimatorController* c = engine().animation().Controller("Player");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parameters().size(), 9u);
  // A negative index means the name was not found, so it is checked before it is used to index the
  // parameter list.
  const int onGround = c->FindParameter("OnGround");
  ASSERT_GE(onGround, 0);
  EXPECT_EQ(c->parameters()[onGround].type, Type::Bool);
  // Defaults are held as floats for both types, so a bool that starts true reads as 1.0.
  EXPECT_EQ(c->parameters()[onGround].defaultValue, 1.0f);
  EXPECT_EQ(c->parameters()[c->FindParameter("Forward")].type, Type::Float);

  const int grounded = c->FindState("Grounded");
  EXPECT_EQ(c->defaultState(), grounded);
  EXPECT_TRUE(c->states()[grounded].loop);
  EXPECT_FLOAT_EQ(c->states()[c->FindState("Attack2")].length, 1.8f);
  EXPECT_FALSE(c->states()[c->FindState("Death")].loop);

  // Values are passed in parameter order, one per parameter. They start at zero here and not at
  // the file's defaults, so Forward is the only input that can produce motion.
  std::vector<float> values(c->parameters().size(), 0.0f);
  values[c->FindParameter("Forward")] = 1;
  // Root motion is scaled by its parameter: at Forward = 1, Grounded moves 0.06 units per second
  // along z. Airborne has none, so it gives zero for the same values.
  EXPECT_FLOAT_EQ(c->RootVelocityOf(grounded, values).velocity.z, 0.06f);
  EXPECT_EQ(c->RootVelocityOf(c->FindState("Airborne"), values).velocity, Vec3(0, 0, 0));

  // "any" transitions come first whatever their place in the file.
  ASSERT_GE(c->transitions().size(), 2u);
  // Transitions from "any" are moved to the front so that they are tried before a state's own.
  // Player has exactly two of them; a third in its file would make the check on index 2 fail.
  EXPECT_EQ(c->transitions()[0].from, AnimatorController::kAnyState);
  EXPECT_EQ(c->transitions()[1].from, AnimatorController::kAnyState);
  EXPECT_NE(c->transitions()[2].from, AnimatorController::kAnyState);

  EXPECT_NE(engine().animation().Controller("Enemy"), nullptr);
  EXPECT_EQ(engine().animation().Controller("Player"), c);  // cached
}

TEST_F(AnimatorControllerTest, MissingControllerIsReportedOnce) {
  EXPECT_EQ(engine().animation().Controller("Nobody"), nullptr);
  EXPECT_EQ(engine().animation().Controller("Nobody"), nullptr);
  EXPECT_EQ(engine().animation().Controller("../scenes/Sample"), nullptr);
  // Three requests give two errors, because the second request for "Nobody" finds the failure
  // remembered. The name with a path in it is refused as a name and has its own line.
  EXPECT_EQ(ErrorCount(logLines()), 2);
  EXPECT_TRUE(logLines().Contains("Animator controller \"Nobody\" cannot be loaded: "));
  EXPECT_TRUE(logLines().Contains("\"../scenes/Sample\" cannot be loaded: not a controller name"));
}

// A small valid controller; each broken case changes one thing in it.
json ValidDocument() {
  // The broken cases address entries by index, and those indexes reappear in the expected errors,
  // so the order of the lists matters. Transition 0 has a bool condition, transition 1 leaves the
  // non-looping state C by exit time, and transition 2 starts from "any" with a float condition.
  return json::parse(R"({
    "parameters": [{"name": "F", "type": "float"}, {"name": "B", "type": "bool"}],
    "defaultState": "A",
    "states": [{"name": "A", "loop": true,
                "rootMotion": [{"param": "F", "velocity": [0, 0, 1]}, {"angularVelocity": 5}]},
               {"name": "C", "length": 0.5}],
    "transitions": [{"from": "A", "to": "C", "when": [{"param": "B", "is": true}]},
                    {"from": "C", "to": "A", "exitTime": 1, "blend": 0.2},
                    {"from": "any", "to": "A", "when": [{"param": "F", "greater": 2}],
                     "canTransitionToSelf": true}]
  })");
}

// One way to spoil the valid document: `breakIt` edits a copy in place, and `label` names the case
// when a check fails.
struct BrokenCase {
  const char* label;
  std::function<void(json&)> breakIt;
  const char* error;  // after "<file>: "
};

TEST_F(AnimatorControllerTest, BrokenFilesGiveOnePreciseLine) {
  // Errors begin with the path of the offending value, written as in a JSON pointer. The path
  // names the part that must change: when a bool test is pointed at the float F, the error sits on
  // the "is" key and not on "param". A missing top-level key has no path to give. The length 1e300
  // is a valid JSON number but exceeds the largest float, about 3.4e38. An exit time of 1.5 is
  // refused on transition 1 because C stops at normalized time 1.
  const std::vector<BrokenCase> cases = {
      {"unknown parameter in condition",
       [](json& d) { d["transitions"][0]["when"][0]["param"] = "G"; },
       "/transitions/0/when/0/param: unknown parameter \"G\""},
      {"unknown target state", [](json& d) { d["transitions"][1]["to"] = "Jump"; },
       "/transitions/1/to: unknown state \"Jump\""},
      {"unknown source state", [](json& d) { d["transitions"][0]["from"] = "Nowhere"; },
       "/transitions/0/from: unknown state \"Nowhere\""},
      {"transition to any", [](json& d) { d["transitions"][0]["to"] = "any"; },
       "/transitions/0/to: a transition cannot go to \"any\""},
      {"unknown default state", [](json& d) { d["defaultState"] = "Z"; },
       "/defaultState: unknown state \"Z\""},
      {"duplicate state", [](json& d) { d["states"][1]["name"] = "A"; },
       "/states/1/name: duplicate state \"A\""},
      {"length beyond a float", [](json& d) { d["states"][1]["length"] = 1e300; },
       "/states/1/length: \"length\" is beyond a float's range"},
      {"too many states",
       [](json& d) {
         // The names S0, S1 and so on are all different, so no duplicate can be reported first and
         // the limit of 256 entries is what stops the file.
         for (int i = 0; i < 20000; ++i) d["states"].push_back({{"name", "S" + std::to_string(i)}});
       },
       "/states: \"states\" lists more than 256 entries"},
      {"duplicate parameter", [](json& d) { d["parameters"][1]["name"] = "F"; },
       "/parameters/1/name: duplicate parameter \"F\""},
      {"bool test on a float", [](json& d) { d["transitions"][0]["when"][0]["param"] = "F"; },
       "/transitions/0/when/0/is: \"F\" is a float: use \"greater\" or \"less\""},
      {"float test on a bool",
       [](json& d) { d["transitions"][2]["when"][0]["param"] = "B"; },
       "/transitions/2/when/0/greater: \"B\" is a bool: use \"is\""},
      {"two tests in one condition", [](json& d) { d["transitions"][2]["when"][0]["less"] = 1; },
       "/transitions/2/when/0: a condition needs exactly one of \"greater\", \"less\" or \"is\""},
      {"wrong parameter type name", [](json& d) { d["parameters"][0]["type"] = "int"; },
       "/parameters/0/type: \"type\" must be \"float\" or \"bool\""},
      {"bool default given a number", [](json& d) { d["parameters"][1]["default"] = 1; },
       "/parameters/1/default: a bool default must be true or false, not number"},
      {"loop given a string", [](json& d) { d["states"][0]["loop"] = "yes"; },
       "/states/0/loop: \"loop\" must be true or false, not string"},
      {"zero length", [](json& d) { d["states"][1]["length"] = 0; },
       "/states/1/length: \"length\" must be above 0"},
      {"negative blend", [](json& d) { d["transitions"][1]["blend"] = -0.1; },
       "/transitions/1/blend: \"blend\" must not be negative"},
      {"misspelt key", [](json& d) { d["states"][0]["lenght"] = 1; },
       "/states/0/lenght: unknown key \"lenght\""},
      {"short velocity", [](json& d) { d["states"][0]["rootMotion"][0]["velocity"] = {0, 1}; },
       "/states/0/rootMotion/0/velocity: \"velocity\" must be a list of 3 numbers"},
      {"empty root motion term", [](json& d) { d["states"][0]["rootMotion"][1] = json::object(); },
       "/states/0/rootMotion/1: a root motion term needs \"velocity\" or \"angularVelocity\""},
      {"transition that never waits", [](json& d) { d["transitions"][0].erase("when"); },
       "/transitions/0: a transition needs a \"when\" condition or an \"exitTime\""},
      {"unreachable exit time", [](json& d) { d["transitions"][1]["exitTime"] = 1.5; },
       "/transitions/1/exitTime: \"exitTime\" above 1 is never reached by a state that does "
       "not loop"},
      {"self flag off an any transition",
       [](json& d) { d["transitions"][0]["canTransitionToSelf"] = true; },
       "/transitions/0/canTransitionToSelf: \"canTransitionToSelf\" only applies to "
       "transitions from \"any\""},
      {"missing states", [](json& d) { d.erase("states"); }, "missing \"states\""},
      {"no states", [](json& d) { d["states"] = json::array(); },
       "/states: a controller needs at least one state"},
      {"states not a list", [](json& d) { d["states"] = 3; },
       "/states: \"states\" must be a list, not number"},
  };
  TempDir dir;
  const auto file = dir.path() / "Broken.json";
  {
    // The untouched document has to load first. Otherwise a mistake in it could make the cases
    // fail for a reason of its own.
    std::string error;
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load opens it. Writing through a named stream could leave the text in its
    // buffer.
    std::ofstream(file) << ValidDocument().dump(2);
    EXPECT_NE(AnimatorController::Load(file, "Broken", error), nullptr) << error;
  }
  for (const auto& c : cases) {
    // Each case starts from a fresh document, so damage from earlier cases does not add up.
    json doc = ValidDocument();
    c.breakIt(doc);
    // Opening the stream empties the file, so the same path can be used for each case. Load reads
    // from disk every time and does not go through the engine's store of controllers.
    std::ofstream(file) << doc.dump(2);
    std::string error;
    EXPECT_EQ(AnimatorController::Load(file, "Broken", error), nullptr) << c.label;
    // The comparison is on the whole string, so a second reported problem or any extra text would
    // fail the case.
    EXPECT_EQ(error, file.string() + ": " + c.error) << c.label;
  }
}

TEST_F(AnimatorControllerTest, SyntaxErrorNamesLineAndColumn) {
  TempDir dir;
  const auto file = dir.path() / "Typo.json";
  // The stray comma after "A" is on the third line of this text, which is the line number expected
  // below.
  std::ofstream(file) << "{\n  \"states\": [\n    {\"name\": \"A\",}\n  ]\n}\n";
  std::string error;
  EXPECT_EQ(AnimatorController::Load(file, "Typo", error), nullptr);
  // Searching backwards from position 0 can only match at the start, so this is a "starts with"
  // test. The column number itself is left open.
  EXPECT_EQ(error.rfind(file.string() + ": line 3, column ", 0), 0u) << error;
  EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
}

}  // namespace
}  // namespace rb::test
