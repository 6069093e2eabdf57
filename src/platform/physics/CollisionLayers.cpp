/*
 * Turns the scene's layer names and switched-off pairs into one bit mask per layer, where bit j of
 * mask i says whether the two meet. Load checks everything on local copies and returns the first
 * problem as text, or an empty string on success. A layer's index is its place in the name list,
 * with the default at 0.
 */
#include "platform/physics/CollisionLayers.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneSettingsSchema.h"

namespace rb {

namespace {

constexpr char kPairSeparator = '/';

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

void CollisionLayers::Declare(SceneSettingsSchema& schema) {
  schema.DeclareNames(kNamesSetting);
  schema.DeclareNames(kPairsOffSetting);
}

CollisionLayers::CollisionLayers() : m_names{std::string(kDefault)} { m_meets[0] = 1; }

std::string CollisionLayers::Load(const Scene& scene) {
  // The default is seeded first, so a scene that lists it again is refused as a duplicate.
  std::vector<std::string> names{std::string(kDefault)};
  for (const std::string& name : scene.NamesSetting(kNamesSetting)) {
    if (name.empty() || name.find(kPairSeparator) != std::string::npos)
      return "collision layer " + Quoted(name) + " must be a non-empty name without '/'";
    if (std::find(names.begin(), names.end(), name) != names.end())
      return "collision layer " + Quoted(name) + " is listed twice";
    names.push_back(name);
  }
  if (names.size() > kMaxLayers)
    return "at most " + std::to_string(kMaxLayers - 1) + " collision layers besides Default";

  std::array<std::uint32_t, kMaxLayers> meets{};
  // One bit per layer, all meeting at first: three names give 0b111.
  const std::uint32_t all = (std::uint32_t(1) << names.size()) - 1;
  meets.fill(all);
  auto indexOf = [&](std::string_view n) {
    auto it = std::find(names.begin(), names.end(), n);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
  };
  for (const std::string& pair : scene.NamesSetting(kPairsOffSetting)) {
    // Cuts at the first separator; since names cannot contain one, "A/B/C" fails on the unknown
    // layer "B/C".
    const std::size_t cut = pair.find(kPairSeparator);
    if (cut == std::string::npos) return "layer pair " + Quoted(pair) + " must be written \"A/B\"";
    const std::string_view a = std::string_view(pair).substr(0, cut);
    const std::string_view b = std::string_view(pair).substr(cut + 1);
    const int ia = indexOf(a), ib = indexOf(b);
    for (auto [name, index] : {std::pair{a, ia}, std::pair{b, ib}})
      if (index < 0) return "layer pair " + Quoted(pair) + " names unknown layer " + Quoted(name);
    // Both masks are cleared to keep the table symmetric: with indices 1 and 2 of three layers,
    // they become 0b011 and 0b101.
    meets[ia] &= ~(std::uint32_t(1) << ib);
    meets[ib] &= ~(std::uint32_t(1) << ia);
  }
  // Stored only once every check has passed, so a failed load keeps the former names and masks.
  m_names = std::move(names);
  m_meets = meets;
  return "";
}

int CollisionLayers::IndexOf(std::string_view name) const {
  auto it = std::find(m_names.begin(), m_names.end(), name);
  return it == m_names.end() ? -1 : static_cast<int>(it - m_names.begin());
}

std::string CollisionLayers::KnownNames() const {
  std::string out;
  for (const std::string& n : m_names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace rb
