#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/Math.h"

namespace rb {

/// One scene setting's value as a scene file gave it.
using SceneSettingValue = std::variant<double, bool, Vec3, Color, std::vector<std::string>>;

/// The settings a scene file's "settings" object may hold. Each engine module declares the
/// ones it reads (navigation its agent size, the renderer its lighting) when it is installed,
/// so a misspelt or mistyped key is an error at load instead of a silent default.
class SceneSettingsSchema {
 public:
  enum class Kind { Number, Flag, Vector, Colour, Names };
  struct Entry {
    std::string name;
    Kind kind;
    double min = 0;  // numbers only, both ends included
    double max = 0;
  };

  /// A number in [min, max].
  void DeclareNumber(std::string name, double min, double max);
  /// true or false.
  void DeclareFlag(std::string name);
  /// [x, y, z].
  void DeclareVector(std::string name);
  /// [r, g, b], [r, g, b, a] or "#rrggbb(aa)".
  void DeclareColour(std::string name);
  /// ["name", ...]: a list of strings (what they must name is checked by the module).
  void DeclareNames(std::string name);

  const Entry* Find(std::string_view name) const;
  /// Every declared name, sorted, for error lines.
  std::string KnownNames() const;

 private:
  void Declare(Entry entry);
  std::vector<Entry> m_entries;
};

}  // namespace rb
