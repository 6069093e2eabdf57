/*
 * Parses and runs scenario scripts, which drive the engine line by line and test its state. Parse
 * cuts each line into a verb and arguments, looks the verb up in a step table and applies that
 * entry's check, so a bad line is refused before anything has run. Run then goes through the steps
 * in order, handing each entry's function a StepContext; an empty string means success, and other
 * text is the reason for a failure, which ends the run. Steps refer to their table entry by index,
 * so the script keeps table and steps together.
 */
#include "app/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/TouchControls.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiHitTest.h"
#include "platform/ui/UiLayout.h"

namespace rb {

namespace {

using ArgShape = ScenarioScript::ArgShape;
using ArgSpec = ScenarioScript::ArgSpec;
using Step = ScenarioScript::Step;
using StepContext = ScenarioScript::StepContext;
using StepKind = ScenarioScript::StepKind;

// More frames than this (46 hours of play) or a longer wait than this (a day and more) is a
// typo, not a scenario: refused when parsed, rather than a run that seems to hang.
constexpr long long kMaxFrames = 10'000'000;
constexpr long long kMaxWaitSeconds = 100'000;

// Editors on some systems start a UTF-8 file with one.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The carriage return counts as white space, so files with Windows line ends parse like others. A
// blank text gives "".
std::string Trim(std::string_view s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return std::string(s.substr(b, e - b + 1));
}

// '#' starts a comment at the start of a line or after white space, so texts may hold '#'.
std::string StripComment(const std::string& line) {
  // `wait 1 # pause` becomes `wait 1 `, whose last blank the caller trims, while `No#1` keeps its
  // '#'.
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
      return line.substr(0, i);
  return line;
}

// The whole text must be used up: "12x", "+5" and "" all fail, as does a number too large for a
// long long. On failure `v` keeps the value it had.
bool ParseInt(const std::string& s, long long& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// std::from_chars also reads "inf" and "nan", which is why the result must be finite.
bool ParseFloat(const std::string& s, float& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// This decides a saved key's type in both set-key and expect-key: "5" is an int, "5.0" a float.
bool IsFloatText(const std::string& s) { return s.find('.') != std::string::npos; }

// The value of an argument that its step's check has passed.
int IntOf(const std::string& s) {
  // The narrowing loses nothing for its users: CheckKeyValue keeps values within 32 bits and
  // CheckFrames stops at 10 million.
  long long v = 0;
  ParseInt(s, v);
  return static_cast<int>(v);
}
float FloatOf(const std::string& s) {
  float v = 0;
  ParseFloat(s, v);
  return v;
}

// An operator not listed above the last line is "=", since CheckComparison lets only these five
// through.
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
  // Describe offers each field to OnValue, which keeps the one with the wanted name: ints and
  // floats as a number, flags and strings as text. If both stay empty, CheckField reports that
  // there is no such field. The name is held as a view, so its string must outlive the probe.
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
  // Doubles as the result: it stays as it is when no field matches or the match is of another
  // kind, becomes "" once a value is written, and otherwise says why the text was refused. A
  // refused text leaves the field unchanged.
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

// Null both for a type name the registry does not know and for an object without such a component.
// Of two components of the same type, the first on the object is taken.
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
  // The write happens inside this call: Describe passes pointers to the component's fields, and
  // the setter stores through the matching one.
  c->Describe(setter);
  return setter.problem.empty() ? "" : type + "." + field + ": " + setter.problem;
}

// Reads the field into `number` or `text` and then compares; "" means that the expectation holds.
// With 40 in the field, `Health value >= 50` gives "Health.value is 40".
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
    // Without a controller the index is -1 and only "state" can still be read. A parameter that is
    // itself called "state" is found first and hides the current state's name.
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
    // Asked separately because FindByType returns null for an unknown type as well, and a misspelt
    // type should not read as an absent component.
    if (!engine.components().Find(type)) return "unknown component " + type;
    Component* c = FindByType(engine, o, type);
    if (!c) return "no " + type + " there";
    FieldProbe probe(*c, field);
    c->Describe(probe);
    number.swap(probe.number);
    text.swap(probe.text);
  }
  if (number) {
    // Read as a float, not a double: a float field holding 0.1 widens to about 0.1000000015, and
    // an expected 0.1 read the same way equals it, which a double 0.1 would not.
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
    // Flags are texts here as well, so `=` with true or false is the one way to test them.
    if (op != "=") return "only = compares texts";
    return *text == want ? "" : type + "." + field + " is " + *text;
  }
  return "no field " + field + " on " + type;
}

// Cuts the words after a step's name into its arguments; "" or what is wrong with them.
std::string CutArguments(const StepKind& kind, const std::string& rest,
                         std::vector<std::string>& args) {
  const ArgSpec& takes = kind.takes;
  switch (takes.shape) {
    case ArgShape::Text:
      if (rest.empty()) return kind.name + " needs " + takes.needs;
      // The rest of the line is one argument, inner spaces included.
      args.push_back(rest);
      return "";
    case ArgShape::WordsThenText: {
      std::string left = rest;
      // Cuts count - 1 words and leaves the remainder, perhaps empty, as the last argument, so the
      // argument count is the same in each case that succeeds. For tap, with a count of 3, `10 20`
      // gives "10", "20" and "", and `10 20 canvas` fills the third. `10` alone runs out of words
      // and fails.
      for (int i = 1; i < takes.count; ++i) {
        const std::size_t end = left.find_first_of(" \t");
        if (left.empty()) return kind.name + " needs " + takes.needs;
        args.push_back(left.substr(0, end));
        left = end == std::string::npos ? "" : Trim(left.substr(end));
      }
      args.push_back(left);
      return "";
    }
    case ArgShape::Words: break;
  }
  // Splits at white space, so an argument of this shape cannot hold a space; too many words are
  // refused just like too few.
  std::istringstream words(rest);
  std::string w;
  while (words >> w) args.push_back(w);
  if (static_cast<int>(args.size()) == takes.count) return "";
  return kind.name + " takes " + std::to_string(takes.count) + " argument" +
         (takes.count == 1 ? "" : "s");
}

// Checks, at parse time, so that a run never stops half way on a typo.

std::string BadValue(const Step& s) { return "bad value in \"" + s.source + "\""; }

// Checks may index `args` freely, because Parse calls them only after CutArguments has found the
// right number. Here 10000000 passes, 10000001 is too many, and -5 or 2x is a bad value.
std::string CheckFrames(const Step& s) {
  const std::string& text = s.args[0];
  long long n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (p != text.data() + text.size()) return BadValue(s);
  // On overflow from_chars leaves `n` alone but still moves past the digits, so the sign has to
  // tell a huge count from a huge negative one, which is a plain bad value.
  const bool tooMany = ec == std::errc::result_out_of_range ? text[0] != '-' : n > kMaxFrames;
  if (tooMany) return "frames takes at most " + std::to_string(kMaxFrames) + " frames";
  return ec == std::errc() && n >= 0 ? "" : BadValue(s);
}

std::string CheckSeconds(const Step& s) {
  const std::string& text = s.args[0];
  // Read wide, so that a number too large even for a double is still named as too long.
  long double wide = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), wide);
  if (p != text.data() + text.size() || ec != std::errc()) return BadValue(s);
  // "inf" parses as infinity and gets the same answer as 200000.
  if (!std::isfinite(wide) || wide > kMaxWaitSeconds)
    return "wait takes at most " + std::to_string(kMaxWaitSeconds) + " seconds";
  float f = 0;
  // The second reading, as a float, is the one that refuses negative waits.
  return ParseFloat(text, f) && f >= 0 ? "" : BadValue(s);
}

std::string CheckValueIsNumber(const Step& s) {
  float f = 0;
  return ParseFloat(s.args[1], f) ? "" : BadValue(s);
}

// A saved key's value: an int, or a float when it holds a '.'.
std::string CheckKeyValue(const Step& s) {
  const std::string& v = s.args[1];
  // The whole && chain belongs to the integer branch. 2147483648 is one beyond an int and is
  // refused, while 2147483648.0 passes as a float.
  float f = 0;
  long long n = 0;
  const bool ok =
      IsFloatText(v) ? ParseFloat(v, f) : ParseInt(v, n) && n >= INT32_MIN && n <= INT32_MAX;
  return ok ? "" : BadValue(s);
}

std::string CheckOnOff(const Step& s) {
  return s.args[1] == "on" || s.args[1] == "off" ? "" : BadValue(s);
}

std::string CheckTrueFalse(const Step& s) {
  return s.args[1] == "true" || s.args[1] == "false" ? "" : BadValue(s);
}

std::string CheckComparison(const Step& s) {
  const std::string& op = s.args[3];
  return op == "=" || op == "<" || op == ">" || op == "<=" || op == ">=" ? "" : BadValue(s);
}

// What the steps do.

GameObject* ObjectAt(const StepContext& c, const std::string& path) {
  return c.engine.scene().FindByPath(path);
}

// The `what` (a widget or a text) of the object at `path`; null, with why, when there is none.
template <class T>
T* Find(const StepContext& c, const std::string& path, const char* what, std::string& why) {
  GameObject* o = ObjectAt(c, path);
  T* found = o ? o->GetComponent<T>() : nullptr;
  if (!found) why = o ? std::string("no ") + what + " there" : "no object there";
  return found;
}

std::string RunSetKey(const StepContext& c) {
  const auto& a = c.step.args;
  if (IsFloatText(a[1]))
    c.engine.settings().SetFloat(a[0], FloatOf(a[1]));
  else
    c.engine.settings().SetInt(a[0], IntOf(a[1]));
  return "";
}

std::string RunWait(const StepContext& c) {
  // Parsed again as a double instead of through FloatOf, so that `wait 0.1` does not carry a
  // float's rounding into the engine's clock.
  double seconds = 0;
  const std::string& text = c.step.args[0];
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  c.engine.RunSeconds(seconds);
  return "";
}

std::string RunFrames(const StepContext& c) {
  c.engine.RunFrames(IntOf(c.step.args[0]));
  return "";
}

std::string RunAxis(const StepContext& c) {
  c.engine.input().SetAxis(c.step.args[0], FloatOf(c.step.args[1]));
  return "";
}

// Runs one frame itself so that the press is met by a frame before the next step; a press
// therefore costs a frame of game time.
std::string RunPress(const StepContext& c) {
  c.engine.input().Press(c.step.args[0]);
  c.engine.Step();
  return "";
}

// Unlike press, hold and release run no frame: the change shows when a later step advances the
// engine.
std::string RunHold(const StepContext& c) {
  c.engine.input().SetHeld(c.step.args[0], true);
  return "";
}

std::string RunRelease(const StepContext& c) {
  c.engine.input().SetHeld(c.step.args[0], false);
  return "";
}

// A missing object or button fails the step, but a button that refuses the click only leaves a
// note, and the script goes on.
std::string RunClick(const StepContext& c) {
  std::string why;
  Button* b = Find<Button>(c, c.step.args[0], "button", why);
  if (b && !b->Click()) c.Note("button not pressable, click ignored");
  return why;
}

// tap X Y [canvas]: X, Y in pixels of the virtual screen (UiLayout's), from its top-left
// corner, y down; "canvas" reads them in units of a default 1600 x 900 canvas instead.
std::string CheckTap(const Step& s) {
  // The third argument exists even when the line has only two, because the WordsThenText shape
  // adds it as "".
  float f = 0;
  if (!ParseFloat(s.args[0], f) || !ParseFloat(s.args[1], f)) return BadValue(s);
  return s.args[2].empty() || s.args[2] == "canvas" ? "" : BadValue(s);
}

// Presses what a finger would at the point: the same hit test as the window's pointer, and a
// button or toggle through the same Click as `click` (pressable and active only).
std::string RunTap(const StepContext& c) {
  UiLayout* layout = c.engine.Find<UiLayout>();
  if (!layout) return "no interface layout in this engine";
  // Earlier steps may have moved or shown things since the last frame, so the layout is computed
  // afresh before the hit test.
  layout->Compute(c.engine.scene());
  Vec2 point(FloatOf(c.step.args[0]), FloatOf(c.step.args[1]));
  if (c.step.args[2] == "canvas") {
    // With the safe area at (100, 0) and a scale of 0.8, canvas point (200, 50) becomes pixel
    // (260, 40).
    const UiRect safe = layout->screen().SafeRect();
    const float scale = Canvas::DefaultScaleFor({safe.width, safe.height});
    point = Vec2(safe.x, safe.y) + point * scale;
  }
  AdNetworks* ads = c.engine.Find<AdNetworks>();
  // Null in an engine without ad networks. The advert cases below use it untested and so count on
  // HitTest reporting an advert only when it was given a screen.
  AdScreen* screen = ads ? &ads->screen() : nullptr;
  const UiHit hit = HitTest(*layout, screen, point);
  // A function rather than a string, so the path is built only for a note; a hit without an
  // element gives "".
  const auto path = [&] { return hit.element ? hit.element->object->Path() : std::string(); };
  switch (hit.kind) {
    case UiHitKind::Button:
      if (!hit.button->Click()) c.Note("button " + path() + " not pressable, tap ignored");
      break;
    case UiHitKind::Toggle:
      if (!hit.toggle->Click()) c.Note("toggle " + path() + " not pressable, tap ignored");
      break;
    case UiHitKind::Slider:
      if (!hit.slider->interactable) c.Note("slider " + path() + " not interactable, tap ignored");
      hit.slider->SetFromPointer(hit.local.x);
      break;
    case UiHitKind::Control:
      // Of the on-screen controls only a named button answers a tap. Others, such as a control
      // that has to be dragged, get a note and no frame is run.
      if (hit.control->kind != "button" || hit.control->buttonName.empty()) {
        c.Note("tap on " + hit.control->kind + " " + path() + " moves nothing");
        break;
      }
      // The same press and single frame as the `press` step, so both ways of pressing take equal
      // time.
      c.engine.input().Press(hit.control->buttonName);
      c.engine.Step();
      break;
    case UiHitKind::AdvertClose: screen->PressClose(); break;
    case UiHitKind::Advert: screen->PressAdvert(); break;
    case UiHitKind::Banner: c.Note("tap on an advertisement banner"); break;
    case UiHitKind::Blocked: c.Note("tap stopped by " + path() + ", nothing pressed"); break;
    case UiHitKind::Nothing: c.Note("no interface there, nothing pressed"); break;
  }
  return "";
}

std::string RunSlider(const StepContext& c) {
  std::string why;
  if (Slider* s = Find<Slider>(c, c.step.args[0], "slider", why))
    s->SetValue(FloatOf(c.step.args[1]));
  return why;
}

std::string RunToggle(const StepContext& c) {
  std::string why;
  if (Toggle* t = Find<Toggle>(c, c.step.args[0], "toggle", why))
    t->SetIsOn(c.step.args[1] == "on");
  return why;
}

std::string RunSetField(const StepContext& c) {
  const auto& a = c.step.args;
  GameObject* o = ObjectAt(c, a[0]);
  return o ? SetField(c.engine, *o, a[1], a[2], a[3]) : "no object there";
}

std::string RunLoadScene(const StepContext& c) {
  return c.engine.LoadSceneNow(c.step.args[0]) ? "" : "the scene cannot be loaded";
}

std::string RunExpectKey(const StepContext& c) {
  const auto& a = c.step.args;
  SettingsStore& keys = c.engine.settings();
  // Affects the wording only. A key that is not stored reads as 0, so `expect-key` with 0 passes
  // for it; the message tells an absent key from a stored zero.
  const bool stored = keys.Has(a[0]);
  if (IsFloatText(a[1])) {
    const float got = keys.GetFloat(a[0]);
    // Exact equality is enough, as the expected text is parsed to the nearest float just as
    // set-key does.
    if (got != FloatOf(a[1])) return "found " + (stored ? FormatFloat(got) : "nothing (reads 0.0)");
  } else {
    const int got = keys.GetInt(a[0]);
    if (got != IntOf(a[1])) return "found " + (stored ? std::to_string(got) : "nothing (reads 0)");
  }
  return "";
}

std::string RunExpectScene(const StepContext& c) {
  const std::string& scene = c.engine.scene().name();
  return scene == c.step.args[0] ? "" : "the scene is \"" + scene + "\"";
}

std::string RunExpectLog(const StepContext& c) {
  return c.log.Contains(c.step.args[0]) ? "" : "no log line contains it";
}

std::string RunExpectActive(const StepContext& c) {
  GameObject* o = ObjectAt(c, c.step.args[0]);
  // An object that does not exist counts as not active, so expecting false passes for it; the last
  // message below appears only when true was expected.
  const bool active = o && o->activeInHierarchy();
  if (active == (c.step.args[1] == "true")) return "";
  return o ? (active ? "it is active" : "it is not active") : "there is no such object";
}

std::string RunExpectText(const StepContext& c) {
  std::string why;
  Text* t = Find<Text>(c, c.step.args[0], "text", why);
  // The expected text may be empty: a line with just the path asks for an empty text.
  if (t && t->text() != c.step.args[1]) why = "the text is \"" + t->text() + "\"";
  return why;
}

std::string RunExpectField(const StepContext& c) {
  const auto& a = c.step.args;
  GameObject* o = ObjectAt(c, a[0]);
  return o ? CheckField(c.engine, *o, a[1], a[2], a[3], a[4]) : "no object there";
}

std::string RunKeys(const StepContext& c) {
  PrintKeys(c.engine, c.out);
  return "";
}

}  // namespace

// For remarks that do not fail a step. They go to the normal output, with the script's name and
// line, and leave the result as it is.
void ScenarioScript::StepContext::Note(const std::string& text) const {
  out << script << ":" << step.line << ": " << text << "\n";
}

// std::to_chars gives the shortest digits that read back as the same float: 0.1f prints as "0.1",
// not as its longer exact value. The 'n' in the search leaves "inf" and "nan" without a ".0".
std::string FormatFloat(float value) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, p);
  // Keep a '.' so that the value reads back as a float (150.0, not 150).
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

// One key=value line for each entry. Since floats go through FormatFloat, an int 3 prints as 3 and
// a float 3 as 3.0, which keeps the two types apart.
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

// Parse accepts another table in place of this one, so a caller can extend the list. It searches
// from the end, hence an added entry with an existing name takes over from the built-in one.
ScenarioScript::StepTable ScenarioScript::BuiltInSteps() {
  using enum ArgShape;
  constexpr bool kAfterQuit = true;
  // Name, arguments, their check when parsed, the run; expectations still run after a quit.
  return {
      {"set-key", {Words, 2}, CheckKeyValue, RunSetKey},
      {"wait", {Words, 1}, CheckSeconds, RunWait},
      {"frames", {Words, 1}, CheckFrames, RunFrames},
      {"axis", {Words, 2}, CheckValueIsNumber, RunAxis},
      {"press", {Words, 1}, nullptr, RunPress},
      {"hold", {Words, 1}, nullptr, RunHold},
      {"release", {Words, 1}, nullptr, RunRelease},
      {"click", {Words, 1}, nullptr, RunClick},
      {"tap", {WordsThenText, 3, "X and Y"}, CheckTap, RunTap},
      {"slider", {Words, 2}, CheckValueIsNumber, RunSlider},
      {"toggle", {Words, 2}, CheckOnOff, RunToggle},
      {"set-field", {Words, 4}, nullptr, RunSetField},
      {"load-scene", {Words, 1}, nullptr, RunLoadScene},
      {"expect-key", {Words, 2}, CheckKeyValue, RunExpectKey, kAfterQuit},
      {"expect-scene", {Words, 1}, nullptr, RunExpectScene, kAfterQuit},
      {"expect-log", {Text, 1}, nullptr, RunExpectLog, kAfterQuit},
      {"expect-active", {Words, 2}, CheckTrueFalse, RunExpectActive, kAfterQuit},
      {"expect-text", {WordsThenText, 2, "a path"}, nullptr, RunExpectText, kAfterQuit},
      {"expect-field", {Words, 5}, CheckComparison, RunExpectField, kAfterQuit},
      {"keys", {Words, 0}, nullptr, RunKeys, kAfterQuit},
  };
}

// Gives the whole script or nothing: the first bad line sets `error` to name:line: problem and
// ends the parse.
std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text,
                                                    const std::string& name, std::string& error,
                                                    StepTable steps) {
  ScenarioScript script;
  script.m_name = name;
  script.m_kinds = std::move(steps);
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                         : text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the numbers in messages match those in an editor.
    lineNo++;
    std::string line = Trim(StripComment(raw));
    if (line.empty()) continue;
    Step step;
    step.line = lineNo;
    // The line without its comment, as failure messages quote it.
    step.source = line;
    std::size_t sp = line.find_first_of(" \t");
    step.verb = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
    // Counts down and ends one above the matching index, or at 0 when nothing matches, which an
    // unsigned index could not show as -1. With a match at index 2, `kind` stops at 3 and the step
    // stores 2.
    std::size_t kind = script.m_kinds.size();
    while (kind > 0 && script.m_kinds[kind - 1].name != step.verb) kind--;
    std::string problem;
    if (kind == 0) {
      problem = "unknown step \"" + step.verb + "\"";
    } else {
      step.kind = kind - 1;
      const StepKind& k = script.m_kinds[step.kind];
      // The check must wait for a successful cut, because it reads arguments by position.
      problem = CutArguments(k, rest, step.args);
      if (problem.empty() && k.check) problem = k.check(step);
    }
    if (!problem.empty()) {
      // The problem quotes the line, which may hold a carriage return or any other byte.
      error = name + ":" + std::to_string(lineNo) + ": " + LogText(problem, 1024);
      return std::nullopt;
    }
    script.m_steps.push_back(std::move(step));
  }
  return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string& error,
                                                   StepTable steps) {
  // A directory opens as a stream that reads as empty: that would run nothing and pass.
  std::error_code ec;
  // The error_code form does not throw. For a path that does not exist it returns false, and the
  // failed open below reports it.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory";
    return std::nullopt;
  }
  // Binary keeps the bytes as they are on each platform; Trim deals with the carriage returns.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The path becomes the script's name, which starts the messages of both Parse and Run.
  return Parse(ss.str(), path, error, std::move(steps));
}

// Returns 0 when each step succeeds, or the code of the first one that fails; later steps are then
// not run, because they would build on a state that was not reached.
int ScenarioScript::Run(Engine& engine, const CaptureSink& log, std::ostream& out,
                        std::ostream& err) const {
  for (std::size_t i = 0; i < m_steps.size(); ++i)
    if (int code = RunStep(i, engine, log, out, err)) return code;
  return 0;
}

int ScenarioScript::RunStep(std::size_t index, Engine& engine, const CaptureSink& log,
                            std::ostream& out, std::ostream& err) const {
  const Step& step = m_steps[index];
  const StepKind& kind = m_kinds[step.kind];
  // A quit is looked at before each step. Afterwards steps that need a running game fail with this
  // reason, while those marked runsAfterQuit, such as the expectations, can still examine the
  // final state.
  const std::string why = engine.QuitRequested() && !kind.runsAfterQuit
                              ? "the game has quit"
                              : kind.run(StepContext{engine, log, out, m_name, step});
  if (why.empty()) return 0;
  // Reads like `run.txt:7: expect-scene Menu: the scene is "Splash"`.
  err << m_name << ":" << step.line << ": " << step.source << ": " << why << "\n";
  return 1;
}

}  // namespace rb
