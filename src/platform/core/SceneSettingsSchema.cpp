/*
 * Keeps the list of settings a scene file may contain: the Declare functions each pack a name, a
 * kind and, for numbers, a range into an entry, and lookups scan that list by exact name.
 */
#include "platform/core/SceneSettingsSchema.h"

#include <algorithm>

namespace rb {

void SceneSettingsSchema::Declare(Entry entry) {
  // A module installed twice declares the same names again; the first declaration holds.
  if (!Find(entry.name)) m_entries.push_back(std::move(entry));
}

void SceneSettingsSchema::DeclareNumber(std::string name, double min, double max) {
  Declare({std::move(name), Kind::Number, min, max});
}
void SceneSettingsSchema::DeclareFlag(std::string name) { Declare({std::move(name), Kind::Flag}); }
void SceneSettingsSchema::DeclareVector(std::string name) {
  Declare({std::move(name), Kind::Vector});
}
void SceneSettingsSchema::DeclareColour(std::string name) {
  Declare({std::move(name), Kind::Colour});
}
void SceneSettingsSchema::DeclareNames(std::string name) { Declare({std::move(name), Kind::Names}); }

// The result points into m_entries, so a later declaration that makes the vector grow leaves it
// dangling; use it before declaring more.
const SceneSettingsSchema::Entry* SceneSettingsSchema::Find(std::string_view name) const {
  for (const Entry& e : m_entries)
    if (e.name == name) return &e;
  return nullptr;
}

// Sorts a copy, leaving the entries in declaration order; "b" then "a" gives "a, b", and an empty
// schema gives "none".
std::string SceneSettingsSchema::KnownNames() const {
  std::vector<std::string> names;
  for (const Entry& e : m_entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

}  // namespace rb
