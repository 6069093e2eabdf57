/*
 * Loads a flat set of named text values and converts them on request. The constructor reads the
 * file first and lays the overrides over it, so they win and also apply when the file is missing
 * or rejected. The typed getters parse the stored text on every call and return the caller's
 * fallback if the conversion fails.
 */
#include "platform/app/Config.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/json/JsonFile.h"

namespace rb {

namespace {

// Succeeds only if the number uses up the whole text: "12px" stops at the p and is refused, as are
// an empty text and a leading space. `out` may be overwritten even on failure.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

Config::Config(const std::filesystem::path& path, const std::map<std::string, std::string>& overrides,
               Log& log) {
  Load(path, log);
  for (const auto& [name, value] : overrides) m_values.insert_or_assign(name, value);
}

void Config::Load(const std::filesystem::path& path, Log& log) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  std::optional<nlohmann::json> root = ReadJsonFile(path, error);
  if (!root) {
    log.Error("Config file " + error);
    return;
  }
  if (!root->is_object()) {
    log.Error("Config file " + path.string() + ": line 1, column 1: expected an object of settings");
    return;
  }

  // Collected apart from m_values and moved in after the loop, so one bad entry leaves none of the
  // file's settings behind.
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [name, value] : root->items()) {
    if (value.is_string()) {
      values.emplace(name, value.get<std::string>());
    } else if (value.is_boolean() || value.is_number()) {
      values.emplace(name, value.dump());
    } else {
      log.Error("Config file " + path.string() + ": setting \"" + LogText(name) +
                "\" must be a string, number or bool");
      return;
    }
  }
  m_values = std::move(values);
}

std::string Config::Get(std::string_view name) const {
  auto it = m_values.find(name);
  return it == m_values.end() ? std::string() : it->second;
}

bool Config::Has(std::string_view name) const { return m_values.find(name) != m_values.end(); }

int Config::GetInt(std::string_view name, int fallback) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return fallback;
  int out = 0;
  if (ParseWhole(it->second, out)) return out;
  // JSON writers may print a whole number as 3.0.
  double real = 0;
  // "2.5" fails the trunc test, and the range test precedes the cast because converting an
  // out-of-range double to int is undefined.
  if (ParseWhole(it->second, real) && std::trunc(real) == real && real >= INT_MIN && real <= INT_MAX)
    return static_cast<int>(real);
  return fallback;
}

float Config::GetFloat(std::string_view name, float fallback) const {
  auto it = m_values.find(name);
  float out = 0;
  // from_chars also accepts "inf" and "nan", which isfinite turns into the fallback.
  return it != m_values.end() && ParseWhole(it->second, out) && std::isfinite(out) ? out : fallback;
}

bool Config::GetBool(std::string_view name, bool fallback) const {
  auto it = m_values.find(name);
  if (it == m_values.end()) return fallback;
  if (it->second == "true" || it->second == "1") return true;
  if (it->second == "false" || it->second == "0") return false;
  return fallback;
}

}  // namespace rb
