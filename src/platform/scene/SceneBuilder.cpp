/*
 * Turns a parsed JSON scene or template into dormant objects in two passes. BuildObject creates
 * the objects, applies their values and fills component fields through Describe, but queues object
 * references and bindings, since their targets may not be built yet. ResolvePending then looks up
 * the queued paths, and CheckComponents lets the components check their data with the references
 * in place. A failure travels up as false or nullptr while m_error keeps the first message. A
 * builder holds the counters and queues of a single load, so each entry point makes its own.
 */
#include "platform/scene/SceneBuilder.h"

#include <limits>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/scene/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/LogText.h"
#include "platform/scene/Prefab.h"

namespace rb {

using nlohmann::json;

namespace {

// Stops a template that includes itself from recursing without end. An object in a scene file
// starts at depth 0 and a template's root at 1, so a chain of 16 templates builds and a 17th is
// refused.
constexpr int kMaxTemplateDepth = 16;

// Names come from the file: a newline or a control character in one must not break the line.
std::string Quoted(std::string_view s) { return "\"" + LogText(s) + "\""; }

// The library's own word for the value's type, such as "string" or "array", for the "not ..." end
// of a message.
std::string JsonType(const json& j) { return j.type_name(); }

// Stream output drops trailing zeros: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string FormatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// A JSON number that a float holds (a larger one would not convert: undefined behaviour).
bool ReadFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

// `out` needs room for maxCount floats. Only the first j.size() are written, so a caller that
// accepts a shorter array must preset the rest; after a failure `out` may be partly filled.
bool ReadFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!ReadFloat(j[i], out[i])) return false;
  return true;
}

// Takes "#rrggbb" or "#rrggbbaa" in either letter case. "#ff8000" gives r = 255/255 = 1, g =
// 128/255, about 0.502, b = 0 and a = 1. The color may be partly written when a later digit turns
// out to be bad.
bool ParseHexColor(const std::string& s, Color& c) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  // Reads the two hex digits at `at` into 0..1: for "80", v goes 0, 8, then 8 * 16 + 0 = 128. The
  // length test above keeps both digits inside the string.
  auto byte = [&](std::size_t at, float& out) {
    unsigned v = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
      char ch = s[i];
      v *= 16;
      if (ch >= '0' && ch <= '9') v += static_cast<unsigned>(ch - '0');
      else if (ch >= 'a' && ch <= 'f') v += static_cast<unsigned>(ch - 'a' + 10);
      else if (ch >= 'A' && ch <= 'F') v += static_cast<unsigned>(ch - 'A' + 10);
      else return false;
    }
    out = static_cast<float>(v) / 255.0f;
    return true;
  };
  // Alpha is preset to opaque because the seven-character form ends the chain below before reading
  // it.
  c.a = 1;
  return byte(1, c.r) && byte(3, c.g) && byte(5, c.b) && (s.size() == 7 || byte(7, c.a));
}

// Writes one JSON value into a described field; "" on success, else what was expected.
struct ValueWriter {
  const json& j;
  std::string operator()(int* v) const {
    if (!j.is_number_integer()) return "an integer";
    // Large unsigned values are refused before the signed conversion: 18446744073709551615 would
    // otherwise turn into -1 and pass the range test below.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) return "a 32-bit integer";
    auto n = j.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) return "a 32-bit integer";
    *v = static_cast<int>(n);
    return "";
  }
  std::string operator()(float* v) const {
    return ReadFloat(j, *v) ? "" : "a number within a float's range";
  }
  std::string operator()(bool* v) const {
    if (!j.is_boolean()) return "true or false";
    *v = j.get<bool>();
    return "";
  }
  std::string operator()(std::string* v) const {
    if (!j.is_string()) return "a string";
    *v = j.get<std::string>();
    return "";
  }
  std::string operator()(Vec2* v) const {
    float f[2];
    if (!ReadFloats(j, f, 2, 2)) return "[x, y]";
    *v = {f[0], f[1]};
    return "";
  }
  std::string operator()(Vec3* v) const {
    float f[3];
    if (!ReadFloats(j, f, 3, 3)) return "[x, y, z]";
    *v = {f[0], f[1], f[2]};
    return "";
  }
  std::string operator()(Color* v) const {
    if (j.is_string()) return ParseHexColor(j.get<std::string>(), *v) ? "" : "\"#rrggbb\" or \"#rrggbbaa\"";
    // The last 1 survives when the array has three numbers, so a color without alpha is opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4)) return "[r, g, b] or [r, g, b, a]";
    *v = {f[0], f[1], f[2], f[3]};
    return "";
  }
  std::string operator()(Quat* v) const {
    float f[3];
    // Files hold rotations as three angles in degrees; a list of four quaternion components is
    // refused by the count.
    if (!ReadFloats(j, f, 3, 3)) return "Euler degrees [x, y, z]";
    *v = Euler(f[0], f[1], f[2]);
    return "";
  }
  template <class T>
  std::string List(std::vector<T>* v) const {
    if (!j.is_array()) return "a list";
    // The size is tested before the vector is allocated, so the file cannot ask for an arbitrarily
    // large one.
    if (j.size() > SceneBuilder::kMaxListItems)
      return "a list of at most " + std::to_string(SceneBuilder::kMaxListItems) + " items";
    // Items are read into a separate vector and moved over at the end, so a bad item leaves the
    // field's old list whole.
    std::vector<T> out(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Picks the overload for a single item, so a new list type needs an overload for its element
      // type as well.
      std::string bad = ValueWriter{j[i]}(&out[i]);
      if (!bad.empty()) return "a list of " + bad;
    }
    *v = std::move(out);
    return "";
  }
  std::string operator()(std::vector<int>* v) const { return List(v); }
  std::string operator()(std::vector<float>* v) const { return List(v); }
  std::string operator()(std::vector<std::string>* v) const { return List(v); }
  std::string operator()(std::vector<Vec3>* v) const { return List(v); }
};

// Checks one scene setting against what the modules declared and stores it; "" on success.
std::string ReadSetting(const SceneSettingsSchema& schema, const std::string& name, const json& j,
                        Scene& scene) {
  // Only declared settings are accepted, so a misspelled name is an error that lists the known
  // ones instead of being ignored.
  const SceneSettingsSchema::Entry* entry = schema.Find(name);
  if (!entry)
    return "unknown scene setting " + Quoted(name) + " (known: " + schema.KnownNames() + ")";
  std::string expected;
  switch (entry->kind) {
    case SceneSettingsSchema::Kind::Number: {
      // Numbers return from within their case because a range failure is worded differently from
      // the "must be ..." message that the other kinds share at the end.
      if (!j.is_number()) return "scene setting " + Quoted(name) + " must be a number, not " + JsonType(j);
      double v = j.get<double>();
      // Both limits are inclusive, and the negated form also refuses NaN.
      if (!(v >= entry->min && v <= entry->max))
        return "scene setting " + Quoted(name) + " must be within " + FormatNumber(entry->min) +
               " .. " + FormatNumber(entry->max);
      scene.SetSetting(name, v);
      return "";
    }
    case SceneSettingsSchema::Kind::Flag: {
      bool v = false;
      expected = ValueWriter{j}(&v);
      if (expected.empty()) scene.SetSetting(name, v);
      break;
    }
    case SceneSettingsSchema::Kind::Vector: {
      Vec3 v{};
      expected = ValueWriter{j}(&v);
      if (expected.empty()) scene.SetSetting(name, v);
      break;
    }
    case SceneSettingsSchema::Kind::Colour: {
      Color v{};
      expected = ValueWriter{j}(&v);
      if (expected.empty()) scene.SetSetting(name, v);
      break;
    }
    case SceneSettingsSchema::Kind::Names: {
      std::vector<std::string> v;
      expected = ValueWriter{j}(&v);
      if (expected.empty()) scene.SetSetting(name, std::move(v));
      break;
    }
  }
  // An empty `expected` means the value was converted and has already been stored.
  if (expected.empty()) return "";
  return "scene setting " + Quoted(name) + " must be " + expected + ", not " + JsonType(j);
}

}  // namespace

// Reads a component's JSON object through its Describe.
class FieldReader : public Fields {
 public:
  FieldReader(Component& owner, SceneBuilder& builder, const json& j,
              const SceneBuilder::Where& where)
      : Fields(owner), m_builder(builder), m_json(j), m_where(where) {}

  // Keys that Describe asked for and the JSON had. ApplyFields compares them with the keys in the
  // object to find unknown ones.
  std::set<std::string, std::less<>> used;
  // The first failure, without its file and place; ApplyFields adds those. Empty while all is
  // well.
  std::string problem;
  std::string problemAt;

 protected:
  // Returns the value for a field, or nullptr when the JSON leaves it out, in which case the field
  // keeps its current value. After a problem it returns nullptr for the remaining fields, so
  // Describe runs to its end without changing more and the first problem is the one reported.
  const json* Take(std::string_view name) {
    if (!problem.empty()) return nullptr;
    auto it = m_json.find(std::string(name));
    if (it == m_json.end()) return nullptr;
    used.insert(std::string(name));
    return &*it;
  }
  void Bad(std::string_view name, std::string what) {
    problemAt = std::string(name);
    problem = std::move(what);
  }

  void OnValue(std::string_view name, ValuePtr value) override {
    const json* j = Take(name);
    if (!j) return;
    // `value` holds a pointer to the component's own member, so the visit writes straight into the
    // field.
    std::string expected = std::visit(ValueWriter{*j}, value);
    if (!expected.empty())
      Bad(name, "field " + Quoted(name) + " must be " + expected + ", not " + JsonType(*j));
  }

  // Asset references are resolved here, through Assets. Object references are only checked for
  // shape and then queued, because the object may stand later in the file.
  void OnRef(std::string_view name, const RefSlot& slot) override {
    const json* j = Take(name);
    if (!j) return;
    SceneBuilder::Where at = m_where;
    at.pointer += "/" + std::string(name);
    auto one = [&](const json& v) -> bool {
      if (v.is_null()) return true;
      if (!v.is_string()) {
        Bad(name, "field " + Quoted(name) + " must name an object by path, not " + JsonType(v));
        return false;
      }
      if (!slot.asset) return true;  // objects resolve in the second pass
      std::string s = v.get<std::string>();
      // An empty name, like null, names no asset and assigns nothing.
      if (s.empty()) return true;
      std::string err;
      Asset* target = owner().engine().assets().Resolve(*slot.asset, s, err);
      if (!target) {
        // The name came from the file: a control character in it must not split the line.
        Bad(name, "field " + Quoted(name) + ": " + LogText(err, 1024));
        return false;
      }
      slot.assign(target);
      return true;
    };
    if (slot.list) {
      if (!j->is_array()) {
        Bad(name, "field " + Quoted(name) + " must be a list of paths, not " + JsonType(*j));
        return;
      }
      if (j->size() > SceneBuilder::kMaxListItems) {
        Bad(name, "field " + Quoted(name) + " lists more than " +
                      std::to_string(SceneBuilder::kMaxListItems) + " paths");
        return;
      }
      // The file's list replaces what the field held, so an override does not add to the
      // template's list. Object lists are cleared in ResolvePending instead.
      if (slot.asset) slot.clear();
      for (const json& v : *j)
        if (!one(v)) return;
    } else if (!one(*j)) {
      return;
    }
    // Queued with its place in the file, so that a path that fails to resolve later is still
    // reported at this field.
    if (!slot.asset) m_builder.m_refs.push_back({slot, *j, at});
  }

  // Checks only that the value is a list of acceptable length. The entries are read in
  // ResolvePending, when the objects they target exist.
  void OnBindings(std::string_view name, std::vector<Binding>& list) override {
    const json* j = Take(name);
    if (!j) return;
    if (!j->is_array()) {
      Bad(name, "field " + Quoted(name) + " must be a list of bindings, not " + JsonType(*j));
      return;
    }
    if (j->size() > SceneBuilder::kMaxListItems) {
      Bad(name, "field " + Quoted(name) + " lists more than " +
                    std::to_string(SceneBuilder::kMaxListItems) + " bindings");
      return;
    }
    SceneBuilder::Where at = m_where;
    at.pointer += "/" + std::string(name);
    // The queue keeps the address of the component's list, so the component must stay alive and in
    // place until ResolvePending has run.
    m_builder.m_bindings.push_back({&list, *j, at});
  }

 private:
  SceneBuilder& m_builder;
  const json& m_json;
  const SceneBuilder::Where& m_where;
};

// Records a problem as "file: at pointer: problem" and returns false so that callers can return
// its result. The first message wins, since later ones may only follow from it. An empty pointer
// is shown as "/", the top of the file.
bool SceneBuilder::Fail(const Where& where, const std::string& problem) {
  if (m_error.empty())
    m_error = *where.file + ": at " + (where.pointer.empty() ? "/" : LogText(where.pointer, 1024)) +
              ": " + problem;
  return false;
}

// Runs Describe with a reader, then goes over the JSON keys to catch those no field claimed. Keys
// the JSON leaves out change nothing, which lets the same method serve both new components and
// overrides.
bool SceneBuilder::ApplyFields(Component& c, const json& j, const Where& where, bool isOverride) {
  FieldReader reader(c, *this, j, where);
  c.Describe(reader);
  // This test must come before the key scan: after a problem the reader stops marking keys, and
  // the scan would call correct fields unknown.
  if (!reader.problem.empty()) {
    Where at = where;
    at.pointer += "/" + reader.problemAt;
    return Fail(at, reader.problem);
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // "index" picks the component in an override; on a component being added it is checked like an
    // ordinary field name.
    if (key == "type" || (isOverride && key == "index")) continue;
    if (key == "enabled") {
      if (!it->is_boolean()) return Fail(where, "\"enabled\" must be true or false");
      c.SetEnabled(it->get<bool>());
      continue;
    }
    if (!reader.used.count(key)) {
      std::string type(m_scene.engine().components().NameOf(c));
      return Fail(where, "unknown field " + Quoted(key) + " on component " + type);
    }
  }
  return true;
}

bool SceneBuilder::AddComponents(GameObject& o, const json& list, const Where& where) {
  if (!list.is_array()) return Fail(where, "\"components\" must be a list");
  // Components the object already has count too, such as those a template gave it before this use
  // adds more.
  if (o.components().size() + list.size() > static_cast<std::size_t>(kMaxComponents))
    return Fail(where, "more than " + std::to_string(kMaxComponents) + " components on one object");
  for (std::size_t i = 0; i < list.size(); ++i) {
    Where at = where;
    at.pointer += "/" + std::to_string(i);
    const json& cj = list[i];
    // contains() comes before the [] lookup because [] on a const JSON object requires the key to
    // exist.
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return Fail(at, "a component needs a \"type\"");
    std::string type = cj["type"].get<std::string>();
    const ComponentRegistry::Entry* entry = m_scene.engine().components().Find(type);
    if (!entry) return Fail(at, "unknown component " + Quoted(type));
    // The object takes the component first, so its fields are read while it already has an owner.
    Component& c = o.AdoptComponent(entry->create());
    if (!ApplyFields(c, cj, at, false)) return false;
    // Queued once, when it is added. Overrides change the component later but do not queue it
    // again, so CheckComponents sees its final data once.
    m_built.push_back({&c, at});
  }
  return true;
}

// Applies only the keys that are present and leaves the others as they are. That is why it works
// for a new object, for values laid over a template's root and for overrides alike.
bool SceneBuilder::ApplyObjectValues(GameObject& o, const json& j, const Where& where) {
  auto field = [&](const char* key) -> const json* {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  };
  Where at = where;
  if (const json* v = field("name")) {
    // '/' separates the names in a path, so it cannot be part of one.
    if (!v->is_string() || v->get<std::string>().empty() ||
        v->get<std::string>().find('/') != std::string::npos)
      return Fail(where, "\"name\" must be a non-empty string without '/'");
    o.SetName(v->get<std::string>());
  }
  if (const json* v = field("tag")) {
    if (!v->is_string()) return Fail(where, "\"tag\" must be a string");
    o.SetTag(v->get<std::string>());
  }
  if (const json* v = field("active")) {
    if (!v->is_boolean()) return Fail(where, "\"active\" must be true or false");
    o.SetActive(v->get<bool>());
  }
  float f[3];
  if (const json* v = field("position")) {
    if (!ReadFloats(*v, f, 3, 3)) return Fail(where, "\"position\" must be [x, y, z]");
    // Position, rotation and scale in files are local, relative to the parent.
    o.transform().SetLocalPosition({f[0], f[1], f[2]});
  }
  if (const json* v = field("rotation")) {
    if (!ReadFloats(*v, f, 3, 3)) return Fail(where, "\"rotation\" must be Euler degrees [x, y, z]");
    o.transform().SetLocalRotation(Euler(f[0], f[1], f[2]));
  }
  if (const json* v = field("scale")) {
    if (!ReadFloats(*v, f, 3, 3)) return Fail(where, "\"scale\" must be [x, y, z]");
    o.transform().SetLocalScale({f[0], f[1], f[2]});
  }
  return true;
}

// Builds one object and, through recursion, its children and the templates it uses. The order is
// fixed: template or new object, own values, added components, children, then overrides, so later
// steps can change or refer to what earlier ones made. `depth` counts templates within templates,
// while m_nesting counts levels of children. On nullptr, objects already created stay in the scene
// for the caller to discard.
GameObject* SceneBuilder::BuildObject(const json& j, Transform* parent, const Where& where,
                                      bool templateRoot, int depth) {
  if (!j.is_object()) {
    Fail(where, "an object must be a JSON object");
    return nullptr;
  }
  // m_nesting belongs to the builder, so levels inside a template add to those around its use. It
  // also bounds the recursion of this method.
  if (m_nesting >= kMaxObjectDepth) {
    Fail(where, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
    return nullptr;
  }
  static const std::set<std::string> kKeys = {"name",       "tag",      "active",   "position",
                                              "rotation",   "scale",    "components", "children",
                                              "prefab",     "overrides"};
  // An unknown key is an error, so a misspelled one does not pass unnoticed.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!kKeys.count(it.key())) {
      Fail(where, "unknown key " + Quoted(it.key()) + " on an object");
      return nullptr;
    }
  }
  GameObject* o = nullptr;
  if (auto p = j.find("prefab"); p != j.end()) {
    if (!p->is_string()) {
      Fail(where, "\"prefab\" must name a template");
      return nullptr;
    }
    if (depth >= kMaxTemplateDepth) {
      Fail(where, "templates include each other too deeply (a cycle?)");
      return nullptr;
    }
    std::string err;
    const Prefab* prefab = m_scene.engine().assets().GetPrefab(p->get<std::string>(), err);
    if (!prefab) {
      Fail(where, LogText(err, 1024));  // the name came from the file
      return nullptr;
    }
    // Error places start again at the top of the template's own file. The pointer to its name is
    // kept in the queues, so the Prefab must outlive the build.
    Where inner{&prefab->file(), "", nullptr};
    // The template's document is built in full under the same parent, and the values of this use
    // are then laid over its root. A "name" given here therefore renames the instance.
    o = BuildObject(prefab->document(), parent, inner, true, depth + 1);
    if (!o) return nullptr;
  } else {
    auto n = j.find("name");
    if (n == j.end() || !n->is_string()) {
      Fail(where, "an object needs a \"name\" (or a \"prefab\")");
      return nullptr;
    }
    // Counted only where an object is created. A use of a template is counted inside the recursive
    // call, so its root is not counted twice.
    if (++m_objects > kMaxObjects) {
      Fail(where, "more than " + std::to_string(kMaxObjects) + " objects");
      return nullptr;
    }
    o = &m_scene.CreateDormant(n->get<std::string>(), parent);
  }
  // Inside a template file, paths resolve from the template's own root.
  Where here = where;
  // Children and components copy this place, so the scope reaches everything written in the
  // template's file. Values written at the use keep the scope of the file that uses it.
  if (templateRoot) here.scope = o;
  if (!ApplyObjectValues(*o, j, here)) return nullptr;
  if (auto c = j.find("components"); c != j.end()) {
    Where at = here;
    at.pointer += "/components";
    if (!AddComponents(*o, *c, at)) return nullptr;
  }
  if (auto ch = j.find("children"); ch != j.end()) {
    Where at = here;
    at.pointer += "/children";
    if (!ch->is_array()) {
      Fail(at, "\"children\" must be a list");
      return nullptr;
    }
    m_nesting++;
    for (std::size_t i = 0; i < ch->size(); ++i) {
      Where child = at;
      child.pointer += "/" + std::to_string(i);
      // Children pass `depth` on unchanged, since only entering a template raises it.
      if (!BuildObject((*ch)[i], &o->transform(), child, false, depth)) return nullptr;
    }
    // Not lowered on the failing return above, because a failure ends the whole build.
    m_nesting--;
  }
  // Comes last so that override paths can reach the children just built, and indexes also count
  // the components just added.
  if (auto ov = j.find("overrides"); ov != j.end()) {
    Where at = here;
    at.pointer += "/overrides";
    if (!ApplyOverrides(*o, *ov, at)) return nullptr;
  }
  return o;
}

// Changes objects and components that exist already, in list order, so a later override of the
// same value wins. It cannot add objects or components.
bool SceneBuilder::ApplyOverrides(GameObject& root, const json& list, const Where& where) {
  if (!list.is_array()) return Fail(where, "\"overrides\" must be a list");
  if (list.size() > kMaxListItems)
    return Fail(where, "more than " + std::to_string(kMaxListItems) + " overrides");
  for (std::size_t i = 0; i < list.size(); ++i) {
    Where at = where;
    at.pointer += "/" + std::to_string(i);
    const json& ov = list[i];
    if (!ov.is_object()) return Fail(at, "an override must be a JSON object");
    auto pathAt = ov.find("path");
    if (pathAt != ov.end() && !pathAt->is_string())
      return Fail({at.file, at.pointer + "/path", at.scope},
                  "\"path\" must be a string, not " + JsonType(*pathAt));
    std::string path = pathAt == ov.end() ? std::string() : pathAt->get<std::string>();
    GameObject* target = &root;
    // A missing or empty path, or ".", means the root itself.
    if (!path.empty() && path != ".") {
      Transform* t = root.transform().Find(path);
      if (!t) return Fail(at, "no object " + Quoted(path) + " below " + Quoted(root.name()));
      target = &t->gameObject();
    }
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      static const std::set<std::string> kKeys = {"path",     "name",     "tag",  "active",
                                                  "position", "rotation", "scale", "components"};
      if (!kKeys.count(it.key())) return Fail(at, "unknown key " + Quoted(it.key()) + " on an override");
    }
    if (!ApplyObjectValues(*target, ov, at)) return false;
    auto comps = ov.find("components");
    if (comps == ov.end()) continue;
    if (!comps->is_array()) return Fail(at, "\"components\" must be a list");
    for (std::size_t k = 0; k < comps->size(); ++k) {
      Where cat = at;
      cat.pointer += "/components/" + std::to_string(k);
      const json& cj = (*comps)[k];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        return Fail(cat, "a component override needs a \"type\"");
      std::string type = cj["type"].get<std::string>();
      const ComponentRegistry::Entry* entry = m_scene.engine().components().Find(type);
      if (!entry) return Fail(cat, "unknown component " + Quoted(type));
      int index = 0;
      if (auto i = cj.find("index"); i != cj.end()) {
        // The range is tested at 64 bits before the value is narrowed: 4294967296 would become 0
        // as an int and pick the first component.
        if (!i->is_number_integer() || (!i->is_number_unsigned() && i->get<long long>() < 0) ||
            i->get<unsigned long long>() >= static_cast<unsigned long long>(kMaxComponents))
          return Fail({cat.file, cat.pointer + "/index", cat.scope},
                      "\"index\" must be a whole number from 0 to " +
                          std::to_string(kMaxComponents - 1));
        index = i->get<int>();
      }
      Component* found = nullptr;
      for (const auto& c : target->components())
        if (entry->matches(*c) && index-- == 0) {
          found = c.get();
          break;
        }
      if (!found) return Fail(cat, "no component " + type + " on " + Quoted(target->name()) + " to override");
      if (!ApplyFields(*found, cj, cat, true)) return false;
    }
  }
  return true;
}

// Inside a template a path is relative to the template's root, and a leading '/' makes it start
// from the scene. Without a scope, as in a scene file, the whole scene is searched either way.
// Returns nullptr when nothing is there.
GameObject* SceneBuilder::ResolvePath(const std::string& path, const Where& where) const {
  if (where.scope && (path.empty() || path[0] != '/')) {
    if (path.empty() || path == ".") return where.scope;
    Transform* t = where.scope->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  return m_scene.FindByPath(path);
}

// Must run after ResolvePending, so that CheckData sees resolved references and bindings. An empty
// string from it means the data is good.
bool SceneBuilder::CheckComponents() {
  for (const Built& b : m_built) {
    if (!b.component) continue;
    std::string problem = b.component->CheckData();
    if (!problem.empty()) return Fail(b.where, problem);
  }
  return true;
}

// Works through the queues in the order they were filled. A template's entry comes before the
// override that replaces it, so when both set the same field the override is assigned last and
// stays.
bool SceneBuilder::ResolvePending() {
  for (PendingRef& r : m_refs) {
    auto one = [&](const json& v) -> bool {
      // A null or empty entry in a list is passed over and adds no element.
      if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return true;
      std::string path = v.get<std::string>();
      GameObject* o = ResolvePath(path, r.where);
      // While a template is checked by itself, a path from the scene root names something the
      // future scene must supply, so not finding it is accepted.
      if (!o && m_templateCheck && path[0] == '/') return true;
      if (!o) return Fail(r.where, "no object at " + Quoted(path));
      // assign() also reports whether the object has the component type that the field wants.
      if (!r.slot.assign(o))
        return Fail(r.where, "object " + Quoted(path) + " lacks the component this field needs");
      return true;
    };
    if (r.slot.list) {
      r.slot.clear();
      for (const json& v : r.value)
        if (!one(v)) return false;
    } else {
      // A null or empty path clears a single reference, so an override can remove one that the
      // template set.
      if (r.value.is_null() || r.value.get<std::string>().empty()) r.slot.clear();
      else if (!one(r.value)) return false;
    }
  }
  for (PendingBinding& b : m_bindings) {
    // Clearing first lets a later entry for the same list replace an earlier one instead of adding
    // to it.
    b.list->clear();
    for (std::size_t i = 0; i < b.value.size(); ++i) {
      Where at = b.where;
      at.pointer += "/" + std::to_string(i);
      const json& bj = b.value[i];
      // OnBindings looked only at the list, so the shape of each entry is tested here before its
      // strings are taken.
      if (!bj.is_object() || !bj.contains("target") || !bj.contains("component") ||
          !bj.contains("handler") || !bj["target"].is_string() || !bj["component"].is_string() ||
          !bj["handler"].is_string())
        return Fail(at, "a binding needs \"target\", \"component\" and \"handler\" strings");
      Binding bind;
      bind.target = bj["target"].get<std::string>();
      bind.component = bj["component"].get<std::string>();
      bind.handler = bj["handler"].get<std::string>();
      GameObject* o = ResolvePath(bind.target, b.where);
      // As with references, a target in the scene cannot be looked up during a template check. The
      // binding is skipped, so its component and handler names are not checked either.
      if (!o && m_templateCheck && !bind.target.empty() && bind.target[0] == '/') continue;
      if (!o) return Fail(at, "no object at " + Quoted(bind.target));
      const ComponentRegistry::Entry* entry = m_scene.engine().components().Find(bind.component);
      if (!entry) return Fail(at, "unknown component " + Quoted(bind.component));
      Component* receiver = nullptr;
      // The first component of the named type receives the call when the object has several.
      for (const auto& c : o->components())
        if (entry->matches(*c)) {
          receiver = c.get();
          break;
        }
      if (!receiver) return Fail(at, "no component " + bind.component + " on " + Quoted(bind.target));
      bind.invoke = FindHandler(*receiver, bind.handler);
      if (!bind.invoke)
        return Fail(at, "unknown handler " + Quoted(bind.handler) + " on component " + bind.component);
      bind.receiver = receiver;
      b.list->push_back(std::move(bind));
    }
  }
  return true;
}

// The readers above test every value's type before they take it, so the JSON library has nothing
// to throw; should one slip through, it still ends as the load's one error line.
template <class Build>
bool SceneBuilder::Guarded(const std::string& file, std::string& error, Build&& build) {
  // Only exceptions of the JSON library become an error message; others pass through to the
  // caller.
  try {
    return build();
  } catch (const json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
}

bool SceneBuilder::BuildScene(Scene& scene, const json& document, const std::string& file,
                              std::string& error) {
  return Guarded(file, error, [&] { return BuildSceneUnguarded(scene, document, file, error); });
}

// Reads settings first, then objects, whatever their order in the file, and resolves references
// once the objects exist. On failure the scene is left partly filled, and the caller is expected
// to drop it.
bool SceneBuilder::BuildSceneUnguarded(Scene& scene, const json& document,
                                       const std::string& file, std::string& error) {
  SceneBuilder b(scene);
  // Places keep a pointer to `file`, so the string must live as long as the builder.
  Where top{&file, "", nullptr};
  if (!document.is_object()) {
    error = file + ": at /: a scene must be a JSON object";
    return false;
  }
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (it.key() != "objects" && it.key() != "settings") {
      b.Fail(top, "unknown key " + Quoted(it.key()) + " in a scene");
      error = b.m_error;
      return false;
    }
  }
  if (auto s = document.find("settings"); s != document.end()) {
    if (!s->is_object()) {
      b.Fail({&file, "/settings", nullptr}, "\"settings\" must be an object");
      error = b.m_error;
      return false;
    }
    const SceneSettingsSchema& schema = scene.engine().sceneSettings();
    for (auto it = s->begin(); it != s->end(); ++it) {
      Where at{&file, "/settings/" + it.key(), nullptr};
      std::string problem = ReadSetting(schema, it.key(), *it, scene);
      if (!problem.empty()) {
        b.Fail(at, problem);
        error = b.m_error;
        return false;
      }
    }
  }
  if (auto objs = document.find("objects"); objs != document.end()) {
    if (!objs->is_array()) {
      b.Fail({&file, "/objects", nullptr}, "\"objects\" must be a list");
      error = b.m_error;
      return false;
    }
    for (std::size_t i = 0; i < objs->size(); ++i) {
      Where at{&file, "/objects/" + std::to_string(i), nullptr};
      // Objects of a scene file have no parent and no scope, and start at template depth 0.
      if (!b.BuildObject((*objs)[i], nullptr, at, false, 0)) {
        error = b.m_error;
        return false;
      }
    }
  }
  // Runs after the loop so that an object can refer to one further down the list.
  if (!b.ResolvePending() || !b.CheckComponents()) {
    error = b.m_error;
    return false;
  }
  return true;
}

// Builds the template as if it were instantiated, but without waking it, to find its errors. The
// objects stay dormant in `scene` afterwards, on success too.
bool SceneBuilder::CheckTemplate(Scene& scene, const Prefab& prefab, std::string& error) {
  return Guarded(prefab.file(), error, [&] {
    SceneBuilder b(scene);
    b.m_templateCheck = true;
    Where top{&prefab.file(), "", nullptr};
    if (!b.BuildObject(prefab.document(), nullptr, top, true, 1) || !b.ResolvePending() ||
        !b.CheckComponents()) {
      error = b.m_error;
      return false;
    }
    return true;
  });
}

GameObject* SceneBuilder::Instantiate(Scene& scene, const Prefab& prefab, const Vec3& position,
                                      const Quat& rotation, Transform* parent) {
  SceneBuilder b(scene);
  GameObject* root = nullptr;
  // Kept apart from the builder's own message: it is filled only when the JSON library throws, and
  // the error line below prefers it when set.
  std::string thrown;
  const bool built = Guarded(prefab.file(), thrown, [&] {
    Where top{&prefab.file(), "", nullptr};
    root = b.BuildObject(prefab.document(), parent, top, true, 1);
    if (root) {
      // World values, set after the build, so they replace the position and rotation in the
      // template's root; its scale stays.
      root->transform().SetPosition(position);
      root->transform().SetRotation(rotation);
    }
    // Stops at the first failing step, so components are not checked with references missing.
    return root && b.ResolvePending() && b.CheckComponents();
  });
  if (!built) {
    scene.engine().log().Error("Cannot instantiate template " + Quoted(prefab.name()) + ": " +
                               (thrown.empty() ? b.m_error : thrown));
    // Take back whatever was built; none of it has woken, so no callbacks run.
    for (GameObject* r : scene.Roots())
      if (!r->IsLive()) scene.DestroyObjectNow(*r);
    // An instance built under a parent is not a scene root, so the loop above does not reach it.
    // The children are copied before the loop because destroying them changes the list.
    if (parent)
      for (Transform* c : std::vector<Transform*>(parent->Children()))
        if (!c->gameObject().IsLive()) scene.DestroyObjectNow(c->gameObject());
    return nullptr;
  }
  // In a scene that is not live yet the instance is returned still dormant.
  if (scene.IsLive())
    scene.BringToLife(*root);
  return root;
}

}  // namespace rb
