#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rb {

class Log;

/// Build-time settings: a flat JSON object of strings, numbers and bools, read once at
/// start, with `--setting NAME=VALUE` overrides on top. Values are kept as text (numbers as
/// written in JSON form, bools as "true"/"false"). Owned by the engine (engine.config()).
class Config {
 public:
  /// A missing file gives an empty config silently; a broken one gives one error line naming
  /// the file and the position, and an empty config. Overrides replace or add names.
  Config(const std::filesystem::path& path, const std::map<std::string, std::string>& overrides, Log& log);

  /// The value as text; "" when missing.
  std::string Get(std::string_view name) const;
  /// The value as a whole number ("3" or "3.0"); `fallback` when missing or anything else.
  int GetInt(std::string_view name, int fallback = 0) const;
  /// The value as a number; `fallback` when missing or not entirely a number.
  float GetFloat(std::string_view name, float fallback = 0) const;
  /// "true"/"1" and "false"/"0"; `fallback` for anything else.
  bool GetBool(std::string_view name, bool fallback = false) const;
  /// True when the file or an override names it.
  bool Has(std::string_view name) const;
  /// Every setting, by name.
  const std::map<std::string, std::string, std::less<>>& Values() const { return m_values; }

 private:
  void Load(const std::filesystem::path& path, Log& log);

  std::map<std::string, std::string, std::less<>> m_values;
};

}  // namespace rb
