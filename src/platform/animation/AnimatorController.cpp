/*
 * Turns a JSON document into a checked controller and answers the lookups made on it while it
 * plays. Load reads the file and hands the document to FromJson, where ControllerReader fills a
 * new controller. A problem is thrown as a Fault, which FromJson turns into an error text and a
 * null result. Parameters are read first, then states, then transitions, because names are
 * resolved to indices as they are met and must already be in the lists. Playback then works with
 * those indices instead of names.
 */
#include "platform/animation/AnimatorController.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFile.h"
#include "platform/log/LogText.h"

namespace rb {

using nlohmann::json;

namespace {

// Stands for every state in a transition's "from". ReadStates refuses it as a state name, so the
// two meanings cannot collide.
constexpr std::string_view kAny = "any";

// A fault at one place in the document; the reader stops at the first.
struct Fault {
  // JSON Pointer to the faulty place, such as "/states/2/length"; empty for the document itself.
  std::string pointer;
  std::string problem;
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Escapes the key as JSON Pointer requires: "a/b" under "/states/0" gives "/states/0/a~1b". A
// tilde must be escaped too, or a key that contains "~1" would read as a slash.
std::string Child(const std::string& pointer, std::string_view key) {
  std::string out = pointer + "/";
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}
std::string Child(const std::string& pointer, std::size_t index) {
  return pointer + "/" + std::to_string(index);
}

// Never returns, so the code after a failed check can rely on what was checked, for instance that
// a pointer is not null.
[[noreturn]] void Fail(std::string pointer, std::string problem) {
  throw Fault{std::move(pointer), std::move(problem)};
}

// An unknown key is an error, so a misspelt optional key such as "lentgh" is reported instead of
// silently leaving the default in place.
void AllowOnly(const json& object, const std::string& at,
               std::initializer_list<std::string_view> keys) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (std::string_view k : keys) known = known || k == key;
    if (!known) Fail(Child(at, key), "unknown key " + Quoted(key));
  }
}

// Returns its argument, so a caller can check and bind an element in one line; the reference is
// valid only as long as the document.
const json& RequireObject(const json& j, const std::string& at, std::string_view what) {
  if (!j.is_object()) Fail(at, std::string(what) + " must be an object, not " + j.type_name());
  return j;
}

// Null means the key is absent. A key that is present with a JSON null still gives a pointer and
// then fails the caller's type check.
const json* Optional(const json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const json& RequireArray(const json& object, const std::string& at, std::string_view key,
                         bool required) {
  // Static, so that an absent optional list can be returned by reference like a real one and
  // callers simply loop zero times.
  static const json kEmpty = json::array();
  const json* j = Optional(object, key);
  if (!j) {
    // A missing key is reported at the object that should hold it, a bad value at the key itself.
    if (required) Fail(at, "missing " + Quoted(key));
    return kEmpty;
  }
  if (!j->is_array())
    Fail(Child(at, key), Quoted(key) + " must be a list, not " + j->type_name());
  // Names are looked up by a walk of their list, so a list stays short.
  if (j->size() > AnimatorController::kMaxEntries)
    Fail(Child(at, key), Quoted(key) + " lists more than " +
                             std::to_string(AnimatorController::kMaxEntries) + " entries");
  return *j;
}

std::string RequireName(const json& object, const std::string& at, std::string_view key) {
  const json* j = Optional(object, key);
  if (!j) Fail(at, "missing " + Quoted(key));
  // The type test must come first: get_ref throws the library's own exception on anything but a
  // string, and FromJson catches only Fault.
  if (!j->is_string() || j->get_ref<const std::string&>().empty())
    Fail(Child(at, key), Quoted(key) + " must be a non-empty string");
  return j->get<std::string>();
}

float Number(const json& j, const std::string& at, std::string_view what) {
  if (!j.is_number()) Fail(at, std::string(what) + " must be a number, not " + j.type_name());
  const double d = j.get<double>();
  // Checked as a double, because converting a value outside a float's range is undefined: 1e39 is
  // refused, the limit being about 3.4e38. The negated comparison also refuses NaN.
  if (!(std::abs(d) <= std::numeric_limits<float>::max()))
    Fail(at, std::string(what) + " is beyond a float's range");
  return static_cast<float>(d);
}

// Positive excludes 0, NonNegative allows it.
enum class Range { Positive, NonNegative };

// The fallback is returned without a range check, so it may lie outside the range and mark an
// absent key: "exitTime" falls back to -1, while a -1 written in the file is refused.
float OptionalNumber(const json& object, const std::string& at, std::string_view key,
                     float fallback, Range range) {
  const json* j = Optional(object, key);
  if (!j) return fallback;
  const float v = Number(*j, Child(at, key), Quoted(key));
  if (range == Range::Positive && !(v > 0)) Fail(Child(at, key), Quoted(key) + " must be above 0");
  if (range == Range::NonNegative && !(v >= 0))
    Fail(Child(at, key), Quoted(key) + " must not be negative");
  return v;
}

// Only JSON true and false pass; the numbers 0 and 1 are refused.
bool OptionalBool(const json& object, const std::string& at, std::string_view key,
                  bool fallback) {
  const json* j = Optional(object, key);
  if (!j) return fallback;
  if (!j->is_boolean())
    Fail(Child(at, key), Quoted(key) + " must be true or false, not " + j->type_name());
  return j->get<bool>();
}

}  // namespace

// Builds a controller from a document, throwing a Fault at the first problem.
class ControllerReader {
 public:
  // `out` is filled in place and must outlive the reader. If Read throws, it is left half filled
  // and has to be discarded, as FromJson does.
  explicit ControllerReader(AnimatorController& out) : m_out(out) {}

  void Read(const json& doc) {
    RequireObject(doc, "", "the controller");
    AllowOnly(doc, "", {"parameters", "defaultState", "states", "transitions"});
    ReadParameters(RequireArray(doc, "", "parameters", false));
    const json& states = RequireArray(doc, "", "states", true);
    if (states.empty()) Fail("/states", "a controller needs at least one state");
    ReadStates(states);
    const std::string defaultName = RequireName(doc, "", "defaultState");
    // Looked up only after ReadStates, since FindState searches the states stored so far.
    m_out.m_defaultState = m_out.FindState(defaultName);
    if (m_out.m_defaultState < 0) Fail("/defaultState", "unknown state " + Quoted(defaultName));
    ReadTransitions(RequireArray(doc, "", "transitions", false));
  }

 private:
  using Parameter = AnimatorController::Parameter;
  using Type = AnimatorController::ParameterType;

  void ReadParameters(const json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = Child("/parameters", i);
      const json& p = RequireObject(list[i], at, "a parameter");
      AllowOnly(p, at, {"name", "type", "default"});
      Parameter param;
      param.name = RequireName(p, at, "name");
      // Tested before the parameter is stored, or it would find itself. Lookups return the first
      // match, so a second entry of the same name could never be reached.
      if (m_out.FindParameter(param.name) >= 0)
        Fail(Child(at, "name"), "duplicate parameter " + Quoted(param.name));
      const json* type = Optional(p, "type");
      if (!type) Fail(at, "missing \"type\"");
      // A value that is not a string compares unequal to both names and ends in the same error.
      if (*type == "float") param.type = Type::Float;
      else if (*type == "bool") param.type = Type::Bool;
      else Fail(Child(at, "type"), "\"type\" must be \"float\" or \"bool\"");
      if (const json* d = Optional(p, "default")) {
        if (param.type == Type::Bool) {
          if (!d->is_boolean())
            Fail(Child(at, "default"), "a bool default must be true or false, not " +
                                           std::string(d->type_name()));
          // Stored as a number because the animator copies the defaults straight into its float
          // array.
          param.defaultValue = d->get<bool>() ? 1.0f : 0.0f;
        } else {
          param.defaultValue = Number(*d, Child(at, "default"), "a float default");
        }
      }
      m_out.m_parameters.push_back(std::move(param));
    }
  }

  // The index stays valid because the parameter list no longer changes once ReadParameters is
  // done.
  int RequireParameter(const json& object, const std::string& at) {
    const std::string name = RequireName(object, at, "param");
    const int index = m_out.FindParameter(name);
    if (index < 0) Fail(Child(at, "param"), "unknown parameter " + Quoted(name));
    return index;
  }

  void ReadStates(const json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = Child("/states", i);
      const json& s = RequireObject(list[i], at, "a state");
      AllowOnly(s, at, {"name", "length", "loop", "speed", "rootMotion"});
      AnimatorController::State state;
      state.name = RequireName(s, at, "name");
      if (state.name == kAny) Fail(Child(at, "name"), "\"any\" is reserved for transitions");
      if (m_out.FindState(state.name) >= 0)
        Fail(Child(at, "name"), "duplicate state " + Quoted(state.name));
      // Must be above 0: NormalizedTime divides by it.
      state.length = OptionalNumber(s, at, "length", 1, Range::Positive);
      state.loop = OptionalBool(s, at, "loop", false);
      // A speed of 0 is allowed and holds the state at its start time.
      state.speed = OptionalNumber(s, at, "speed", 1, Range::NonNegative);
      const json& terms = RequireArray(s, at, "rootMotion", false);
      for (std::size_t t = 0; t < terms.size(); ++t)
        state.rootMotion.push_back(ReadTerm(terms[t], Child(Child(at, "rootMotion"), t)));
      m_out.m_states.push_back(std::move(state));
    }
  }

  // One parameter scales both velocities of a term. Its type is not restricted: a bool counts as 0
  // or 1 and so switches the term off or on.
  AnimatorController::RootMotionTerm ReadTerm(const json& j, const std::string& at) {
    const json& t = RequireObject(j, at, "a root motion term");
    AllowOnly(t, at, {"param", "velocity", "angularVelocity"});
    AnimatorController::RootMotionTerm term;
    if (Optional(t, "param")) term.parameter = RequireParameter(t, at);
    const json* v = Optional(t, "velocity");
    const json* w = Optional(t, "angularVelocity");
    if (!v && !w) Fail(at, "a root motion term needs \"velocity\" or \"angularVelocity\"");
    if (v) {
      if (!v->is_array() || v->size() != 3)
        Fail(Child(at, "velocity"), "\"velocity\" must be a list of 3 numbers");
      for (std::size_t k = 0; k < 3; ++k)
        term.velocity[static_cast<int>(k)] =
            Number((*v)[k], Child(Child(at, "velocity"), k), "a velocity component");
    }
    if (w) term.angularVelocity = Number(*w, Child(at, "angularVelocity"), "\"angularVelocity\"");
    return term;
  }

  // Resolves a state name to its index. "any" is accepted only where the caller allows it, which
  // is a transition's source; a target has to be a real state.
  int RequireState(const json& object, const std::string& at, std::string_view key,
                   bool allowAny) {
    const std::string name = RequireName(object, at, key);
    if (name == kAny) {
      if (allowAny) return AnimatorController::kAnyState;
      Fail(Child(at, key), "a transition cannot go to \"any\"");
    }
    const int index = m_out.FindState(name);
    if (index < 0) Fail(Child(at, key), "unknown state " + Quoted(name));
    return index;
  }

  // Reads one test and matches it to the parameter's type: {"param": "pace", "greater": 0.5} needs
  // a float and becomes Test::Greater with threshold 0.5, while "is": false needs a bool and
  // becomes Test::IsFalse.
  AnimatorController::Condition ReadCondition(const json& j, const std::string& at) {
    using Test = AnimatorController::Condition::Test;
    const json& c = RequireObject(j, at, "a condition");
    AllowOnly(c, at, {"param", "greater", "less", "is"});
    AnimatorController::Condition cond;
    cond.parameter = RequireParameter(c, at);
    const Parameter& param = m_out.m_parameters[static_cast<std::size_t>(cond.parameter)];
    // Counting refuses an entry with both "greater" and "less" instead of ignoring one of them. A
    // range such as 1 to 3 takes two entries in "when", which must both hold.
    const int tests = int(c.contains("greater")) + int(c.contains("less")) + int(c.contains("is"));
    if (tests != 1) Fail(at, "a condition needs exactly one of \"greater\", \"less\" or \"is\"");
    if (const json* is = Optional(c, "is")) {
      if (param.type != Type::Bool)
        Fail(Child(at, "is"), Quoted(param.name) + " is a float: use \"greater\" or \"less\"");
      if (!is->is_boolean()) Fail(Child(at, "is"), "\"is\" must be true or false");
      cond.test = is->get<bool>() ? Test::IsTrue : Test::IsFalse;
      return cond;
    }
    // Exactly one test is present and it is not "is", so whatever is not "greater" must be "less".
    const char* key = c.contains("greater") ? "greater" : "less";
    if (param.type != Type::Float)
      Fail(Child(at, key), Quoted(param.name) + " is a bool: use \"is\"");
    cond.test = c.contains("greater") ? Test::Greater : Test::Less;
    cond.threshold = Number(c[key], Child(at, key), Quoted(key));
    return cond;
  }

  // Stores transitions from "any" ahead of the others, each group in file order. That order is the
  // priority, since Animator::Advance takes the first one that is ready. A file listing A to B,
  // any to C, B to A is stored as any to C (0), A to B (1), B to A (2).
  void ReadTransitions(const json& list) {
    std::vector<AnimatorController::Transition> fromAny, fromStates;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = Child("/transitions", i);
      const json& t = RequireObject(list[i], at, "a transition");
      AllowOnly(t, at, {"from", "to", "when", "exitTime", "blend", "canTransitionToSelf"});
      AnimatorController::Transition tr;
      tr.from = RequireState(t, at, "from", true);
      tr.to = RequireState(t, at, "to", false);
      const json& when = RequireArray(t, at, "when", false);
      for (std::size_t c = 0; c < when.size(); ++c)
        tr.conditions.push_back(ReadCondition(when[c], Child(Child(at, "when"), c)));
      tr.exitTime = OptionalNumber(t, at, "exitTime", -1, Range::NonNegative);
      tr.blend = OptionalNumber(t, at, "blend", 0, Range::NonNegative);
      tr.canTransitionToSelf = OptionalBool(t, at, "canTransitionToSelf", false);
      // With neither, the transition would be ready as soon as its source state played.
      if (tr.conditions.empty() && tr.exitTime < 0)
        Fail(at, "a transition needs a \"when\" condition or an \"exitTime\"");
      if (tr.canTransitionToSelf && tr.from != AnimatorController::kAnyState)
        Fail(Child(at, "canTransitionToSelf"),
             "\"canTransitionToSelf\" only applies to transitions from \"any\"");
      // A state that does not loop stops at a normalized time of 1, so 1 itself is still allowed.
      // The `from >= 0` test also guards the index. A source of "any" is not checked, because the
      // state playing at that moment may loop.
      if (tr.from >= 0 && tr.exitTime > 1 &&
          !m_out.m_states[static_cast<std::size_t>(tr.from)].loop)
        Fail(Child(at, "exitTime"), "\"exitTime\" above 1 is never reached by a state that "
                                    "does not loop");
      (tr.from == AnimatorController::kAnyState ? fromAny : fromStates).push_back(std::move(tr));
    }
    m_out.m_transitions = std::move(fromAny);
    for (auto& tr : fromStates) m_out.m_transitions.push_back(std::move(tr));
    // An animator tries these every frame: each state keeps the few that concern it.
    m_out.m_transitionsFrom.assign(m_out.m_states.size(), {});
    // The lists hold indices into m_transitions, so they are built only once its order is final.
    // With the three transitions above, A gets {0, 1}, B gets {0, 2} and C gets {0}. Scanning
    // upward keeps the priority order inside each list.
    for (std::size_t s = 0; s < m_out.m_states.size(); ++s)
      for (std::size_t i = 0; i < m_out.m_transitions.size(); ++i) {
        const int from = m_out.m_transitions[i].from;
        if (from == AnimatorController::kAnyState || from == static_cast<int>(s))
          m_out.m_transitionsFrom[s].push_back(static_cast<int>(i));
      }
  }

  AnimatorController& m_out;
};

// `name` is what the controller will be known by, whatever the file is called. When reading fails,
// `error` holds the text that ReadJsonFile left.
std::unique_ptr<AnimatorController> AnimatorController::Load(const std::filesystem::path& file,
                                                             std::string name,
                                                             std::string& error) {
  auto doc = ReadJsonFile(file, error);
  if (!doc) return nullptr;
  return FromJson(*doc, std::move(name), file.string(), error);
}

// Returns either a completely read controller or null with `error` set; on success `error` is left
// alone. `source` only labels the message.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& document,
                                                                 std::string name,
                                                                 const std::string& source,
                                                                 std::string& error) {
  auto controller = std::make_unique<AnimatorController>();
  controller->m_name = std::move(name);
  try {
    ControllerReader(*controller).Read(document);
  } catch (const Fault& fault) {
    // Keys and names come from the file: kept to one line whatever they hold.
    error = source + ": " +
            LogText((fault.pointer.empty() ? std::string() : fault.pointer + ": ") + fault.problem,
                    1024);
    return nullptr;
  }
  return controller;
}

// Returns the first match or -1. The reader also calls it while the list is still growing, to find
// duplicates.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < m_parameters.size(); ++i)
    if (m_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < m_states.size(); ++i)
    if (m_states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Adds up the state's terms, each scaled by its parameter: (0, 0, 2) with a value of 1.5 plus an
// unscaled (0, 0, 1) gives (0, 0, 4). The result is relative to the object, and Advance rotates it
// into the world.
AnimatorController::RootVelocity AnimatorController::RootVelocityOf(
    int state, std::span<const float> values) const {
  RootVelocity out;
  // Covers -1 for no state: the answer is no motion.
  if (state < 0 || state >= static_cast<int>(m_states.size())) return out;
  for (const RootMotionTerm& term : m_states[static_cast<std::size_t>(state)].rootMotion) {
    float scale = 1;
    // A negative index means a constant term with scale 1. An index past the end of `values`
    // scales by 0, which drops the term instead of reading outside the span.
    if (term.parameter >= 0)
      scale = static_cast<std::size_t>(term.parameter) < values.size()
                  ? values[static_cast<std::size_t>(term.parameter)]
                  : 0.0f;
    out.velocity += term.velocity * scale;
    out.angularVelocity += term.angularVelocity * scale;
  }
  return out;
}

}  // namespace rb
