#include "app/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace rb {

namespace {

// How many arguments each step takes (-1: the rest of the line as one text).
const std::map<std::string, int, std::less<>>& Verbs() {
  static const std::map<std::string, int, std::less<>> kVerbs = {
      {"set-key", 2},   {"wait", 1},       {"frames", 1},        {"axis", 2},
      {"press", 1},     {"hold", 1},       {"release", 1},       {"click", 1},
      {"slider", 2},    {"toggle", 2},     {"expect-key", 2},    {"expect-scene", 1},
      {"expect-log", -1}, {"expect-active", 2}, {"expect-text", -2}, {"keys", 0},
      {"expect-field", 5}, {"load-scene", 1}, {"set-field", 4},
  };
  return kVerbs;
}

std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// '#' starts a comment at the start of a line or after white space, so texts may hold '#'.
std::string StripComment(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

bool ParseInt(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

bool IsFloatText(const std::string& s) { return s.find('.') != std::string::npos; }

bool Compare(double got, const std::string& op, double want) {
  if (op == "<") return got < want;
  if (op == ">") return got > want;
  if (op == "<=") return got <= want;
  if (op == ">=") return got >= want;
  return got == want;
}

// Reads one described field of a component on the object, by the component's type name;
// "Transform" reads the world position's x, y or z.
class FieldProbe : public Fields {
 public:
  FieldProbe(Component& owner, std::string_view field) : Fields(owner), m_field(field) {}
  std::optional<double> number;
  std::optional<std::string> text;

 protected:
  void OnValue(std::string_view name, ValuePtr value) override {
    if (name != m_field) return;
    if (auto* i = std::get_if<int*>(&value)) number = **i;
    else if (auto* f = std::get_if<float*>(&value)) number = **f;
    else if (auto* b = std::get_if<bool*>(&value)) text = **b ? "true" : "false";
    else if (auto* s = std::get_if<std::string*>(&value)) text = **s;
  }

 private:
  std::string_view m_field;
};

// Writes one described number or flag of a component, for scripts that set up a situation.
class FieldSetter : public Fields {
 public:
  FieldSetter(Component& owner, std::string_view field, const std::string& value)
      : Fields(owner), m_field(field), m_value(value) {}
  std::string problem = "no such number or flag";

 protected:
  void OnValue(std::string_view name, ValuePtr value) override {
    if (name != m_field) return;
    float f = 0;
    long long n = 0;
    if (auto* i = std::get_if<int*>(&value)) {
      problem = ParseInt(m_value, n) ? (**i = static_cast<int>(n), "") : "not an integer";
    } else if (auto* fl = std::get_if<float*>(&value)) {
      problem = ParseFloat(m_value, f) ? (**fl = f, "") : "not a number";
    } else if (auto* b = std::get_if<bool*>(&value)) {
      problem = m_value == "true" || m_value == "false" ? (**b = m_value == "true", "") : "not true or false";
    }
  }

 private:
  std::string_view m_field;
  const std::string& m_value;
};

Component* FindByType(Engine& engine, GameObject& o, const std::string& type) {
  const ComponentRegistry::Entry* entry = engine.components().Find(type);
  if (!entry) return nullptr;
  for (const auto& each : o.components())
    if (entry->matches(*each)) return each.get();
  return nullptr;
}

std::string SetField(Engine& engine, GameObject& o, const std::string& type, const std::string& field,
                     const std::string& value) {
  Component* c = FindByType(engine, o, type);
  if (!c) return "no " + type + " there";
  FieldSetter setter(*c, field, value);
  c->Describe(setter);
  return setter.problem.empty() ? "" : type + "." + field + ": " + setter.problem;
}

std::string CheckField(Engine& engine, GameObject& o, const std::string& type,
                       const std::string& field, const std::string& op, const std::string& want) {
  std::optional<double> number;
  std::optional<std::string> text;
  if (type == "Transform") {
    Vec3 p = o.transform().Position();
    if (field == "x") number = p.x;
    else if (field == "y") number = p.y;
    else if (field == "z") number = p.z;
  } else if (type == "Animator") {
    // Animator parameters: a bool reads as true/false, a float as a number.
    Animator* a = o.GetComponent<Animator>();
    if (!a) return "no Animator there";
    const AnimatorController* c = a->controller();
    const int index = c ? c->FindParameter(field) : -1;
    if (index >= 0) {
      if (c->parameters()[static_cast<std::size_t>(index)].type == AnimatorController::ParameterType::Bool)
        text = a->GetBool(field) ? "true" : "false";
      else
        number = a->GetFloat(field);
    } else if (field == "state") {
      text = std::string(a->CurrentStateName());
    }
  } else {
    if (!engine.components().Find(type)) return "unknown component " + type;
    Component* c = FindByType(engine, o, type);
    if (!c) return "no " + type + " there";
    FieldProbe probe(*c, field);
    c->Describe(probe);
    number = probe.number;
    text = probe.text;
  }
  if (number) {
    float w = 0;
    if (!ParseFloat(want, w)) return "not a number: " + want;
    if (!Compare(*number, op, w)) {
      std::ostringstream s;
      s << type << "." << field << " is " << *number;
      return s.str();
    }
    return "";
  }
  if (text) {
    if (op != "=") return "only = compares texts";
    return *text == want ? "" : type + "." + field + " is " + *text;
  }
  return "no field " + field + " on " + type;
}

}  // namespace

std::string FormatFloat(float value) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, p);
  // Keep a '.' so that the value reads back as a float (150.0, not 150).
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

void PrintKeys(Engine& engine, std::ostream& out) {
  for (const SettingsStore::Entry& e : engine.settings().Entries()) {
    out << e.key << "=";
    if (e.type == SettingsStore::Entry::Type::Int)
      out << e.intValue;
    else
      out << FormatFloat(e.floatValue);
    out << "\n";
  }
  out.flush();
}

std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text,
                                                    const std::string& name, std::string& error) {
  ScenarioScript script;
  script.m_name = name;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    lineNo++;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    Step step;
    step.line = lineNo;
    step.source = line;
    std::size_t sp = line.find_first_of(" \t");
    step.verb = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
    auto verb = Verbs().find(step.verb);
    if (verb == Verbs().end()) {
      error = name + ":" + std::to_string(lineNo) + ": unknown step \"" + step.verb + "\"";
      return std::nullopt;
    }
    if (verb->second == -1) {
      if (rest.empty()) {
        error = name + ":" + std::to_string(lineNo) + ": " + step.verb + " needs a text";
        return std::nullopt;
      }
      step.args.push_back(rest);
    } else if (verb->second == -2) {
      // A path, then the rest of the line as the text (which may be empty).
      std::size_t s2 = rest.find_first_of(" \t");
      step.args.push_back(rest.substr(0, s2));
      step.args.push_back(s2 == std::string::npos ? "" : Trim(rest.substr(s2)));
      if (step.args[0].empty()) {
        error = name + ":" + std::to_string(lineNo) + ": " + step.verb + " needs a path";
        return std::nullopt;
      }
    } else {
      std::istringstream words(rest);
      std::string w;
      while (words >> w) step.args.push_back(w);
      if (static_cast<int>(step.args.size()) != verb->second) {
        error = name + ":" + std::to_string(lineNo) + ": " + step.verb + " takes " +
                std::to_string(verb->second) + " argument" + (verb->second == 1 ? "" : "s");
        return std::nullopt;
      }
    }
    // Numbers are checked now too, so that a run never stops half way on a typo.
    const auto& a = step.args;
    bool ok = true;
    float f;
    long long n;
    if (step.verb == "wait") ok = ParseFloat(a[0], f) && f >= 0;
    else if (step.verb == "frames") ok = ParseInt(a[0], n) && n >= 0;
    else if (step.verb == "axis" || step.verb == "slider") ok = ParseFloat(a[1], f);
    else if (step.verb == "set-key" || step.verb == "expect-key")
      ok = IsFloatText(a[1]) ? ParseFloat(a[1], f) : ParseInt(a[1], n) && n >= INT32_MIN && n <= INT32_MAX;
    else if (step.verb == "toggle") ok = a[1] == "on" || a[1] == "off";
    else if (step.verb == "expect-active") ok = a[1] == "true" || a[1] == "false";
    else if (step.verb == "expect-field")
      ok = a[3] == "=" || a[3] == "<" || a[3] == ">" || a[3] == "<=" || a[3] == ">=";
    if (!ok) {
      error = name + ":" + std::to_string(lineNo) + ": bad value in \"" + line + "\"";
      return std::nullopt;
    }
    script.m_steps.push_back(std::move(step));
  }
  return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

int ScenarioScript::Run(Engine& engine, const CaptureSink& log, std::ostream& out,
                        std::ostream& err) const {
  for (const Step& step : m_steps) {
    const auto& a = step.args;
    auto fail = [&](const std::string& why) {
      err << m_name << ":" << step.line << ": " << step.source << ": " << why << "\n";
      return 1;
    };
    auto object = [&](const std::string& path) { return engine.scene().FindByPath(path); };
    if (engine.QuitRequested() && step.verb != "keys" && step.verb.rfind("expect-", 0) != 0)
      return fail("the game has quit");

    if (step.verb == "set-key") {
      if (IsFloatText(a[1])) {
        float f = 0;
        ParseFloat(a[1], f);
        engine.settings().SetFloat(a[0], f);
      } else {
        engine.settings().SetInt(a[0], std::stoi(a[1]));
      }
    } else if (step.verb == "wait") {
      engine.RunSeconds(std::stod(a[0]));
    } else if (step.verb == "frames") {
      engine.RunFrames(std::stoi(a[0]));
    } else if (step.verb == "axis") {
      engine.input().SetAxis(a[0], std::stof(a[1]));
    } else if (step.verb == "press") {
      engine.input().Press(a[0]);
      engine.Step();
    } else if (step.verb == "hold") {
      engine.input().SetHeld(a[0], true);
    } else if (step.verb == "release") {
      engine.input().SetHeld(a[0], false);
    } else if (step.verb == "click") {
      GameObject* o = object(a[0]);
      Button* b = o ? o->GetComponent<Button>() : nullptr;
      if (!b) return fail(o ? "no button there" : "no object there");
      if (!b->Click()) out << m_name << ":" << step.line << ": button not pressable, click ignored\n";
    } else if (step.verb == "slider") {
      GameObject* o = object(a[0]);
      Slider* s = o ? o->GetComponent<Slider>() : nullptr;
      if (!s) return fail(o ? "no slider there" : "no object there");
      s->SetValue(std::stof(a[1]));
    } else if (step.verb == "toggle") {
      GameObject* o = object(a[0]);
      Toggle* t = o ? o->GetComponent<Toggle>() : nullptr;
      if (!t) return fail(o ? "no toggle there" : "no object there");
      t->SetIsOn(a[1] == "on");
    } else if (step.verb == "expect-key") {
      bool stored = engine.settings().Has(a[0]);
      if (IsFloatText(a[1])) {
        float want = 0;
        ParseFloat(a[1], want);
        float got = engine.settings().GetFloat(a[0]);
        if (got != want)
          return fail("found " + (stored ? FormatFloat(got) : std::string("nothing (reads 0.0)")));
      } else {
        int want = std::stoi(a[1]);
        int got = engine.settings().GetInt(a[0]);
        if (got != want) return fail("found " + (stored ? std::to_string(got) : std::string("nothing (reads 0)")));
      }
    } else if (step.verb == "expect-scene") {
      if (engine.scene().name() != a[0]) return fail("the scene is \"" + engine.scene().name() + "\"");
    } else if (step.verb == "expect-log") {
      if (!log.Contains(a[0])) return fail("no log line contains it");
    } else if (step.verb == "expect-active") {
      GameObject* o = object(a[0]);
      bool active = o && o->activeInHierarchy();
      if (active != (a[1] == "true"))
        return fail(o ? (active ? "it is active" : "it is not active") : "there is no such object");
    } else if (step.verb == "expect-text") {
      GameObject* o = object(a[0]);
      Text* t = o ? o->GetComponent<Text>() : nullptr;
      if (!t) return fail(o ? "no text there" : "no object there");
      if (t->text() != a[1]) return fail("the text is \"" + t->text() + "\"");
    } else if (step.verb == "set-field") {
      GameObject* o = object(a[0]);
      if (!o) return fail("no object there");
      std::string problem = SetField(engine, *o, a[1], a[2], a[3]);
      if (!problem.empty()) return fail(problem);
    } else if (step.verb == "load-scene") {
      if (!engine.LoadSceneNow(a[0])) return fail("the scene cannot be loaded");
    } else if (step.verb == "expect-field") {
      GameObject* o = object(a[0]);
      if (!o) return fail("no object there");
      std::string problem = CheckField(engine, *o, a[1], a[2], a[3], a[4]);
      if (!problem.empty()) return fail(problem);
    } else if (step.verb == "keys") {
      PrintKeys(engine, out);
    }
  }
  return 0;
}

}  // namespace rb
