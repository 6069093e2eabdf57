/*
 * Turns the sandbox advert file into settings for two networks, checking strictly as it goes. Read
 * walks the top level, ReadNetwork one network's section and ReadBehaviour one advert's fields,
 * with small readers for single values. The first failure sets one error text and stops the walk
 * at every level. Half-filled results never get out, because Read then returns a fresh default
 * config.
 */
#include "platform/ads/SandboxAdConfig.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/json/JsonFile.h"

namespace rb {

namespace {

using nlohmann::json;

// Each reader returns false with `error` set; `where` names the place in the file.
bool ReadSeconds(const json& value, const std::string& where, double& out, std::string& error) {
  // The type test comes first because get<double>() throws on a value that is not a number.
  if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
    error = where + " must be a number of seconds, 0 or more";
    return false;
  }
  out = value.get<double>();
  return true;
}

bool ReadBool(const json& value, const std::string& where, bool& out, std::string& error) {
  if (!value.is_boolean()) {
    error = where + " must be true or false";
    return false;
  }
  out = value.get<bool>();
  return true;
}

bool ReadText(const json& value, const std::string& where, std::string& out, std::string& error) {
  if (!value.is_string()) {
    error = where + " must be a string";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

bool ReadOutcome(const json& value, const std::string& where, SandboxShowOutcome& out,
                 std::string& error) {
  // A value that is not a string becomes empty text, matches no name and gets the same error as a
  // misspelt one.
  const std::string text = value.is_string() ? value.get<std::string>() : std::string();
  if (text == "complete")
    out = SandboxShowOutcome::Complete;
  else if (text == "skip")
    out = SandboxShowOutcome::Skip;
  else if (text == "fail")
    out = SandboxShowOutcome::Fail;
  else if (text == "unknown")
    out = SandboxShowOutcome::Unknown;
  else {
    error = where + " must be \"complete\", \"skip\", \"fail\" or \"unknown\"";
    return false;
  }
  return true;
}

bool ReadBehaviour(const json& node, const std::string& where, SandboxAdBehaviour& out,
                   std::string& error) {
  if (!node.is_object()) {
    error = where + " must be an object";
    return false;
  }
  // A field left out keeps the value `out` came in with, which is how entries inherit. An unknown
  // name is an error, so a misspelling cannot pass unnoticed.
  for (const auto& [name, value] : node.items()) {
    const std::string at = where + "." + name;
    bool ok = true;
    if (name == "loadDelay")
      ok = ReadSeconds(value, at, out.loadDelay, error);
    else if (name == "fill")
      ok = ReadBool(value, at, out.fill, error);
    else if (name == "rewarded")
      ok = ReadBool(value, at, out.rewarded, error);
    else if (name == "show")
      ok = ReadOutcome(value, at, out.show, error);
    else if (name == "length")
      ok = ReadSeconds(value, at, out.length, error);
    else if (name == "skipAfter")
      ok = ReadSeconds(value, at, out.skipAfter, error);
    else if (name == "rewardType")
      ok = ReadText(value, at, out.rewardType, error);
    else if (name == "currencyCode")
      ok = ReadText(value, at, out.currencyCode, error);
    else if (name == "rewardAmount") {
      ok = value.is_number() && std::isfinite(value.get<double>());
      if (ok)
        out.rewardAmount = value.get<double>();
      else
        error = at + " must be a number";
    } else if (name == "paidValue") {
      // A whole number above the int64 maximum is held unsigned by the JSON library and would wrap
      // to a negative amount: 9223372036854775808 is refused, 9223372036854775807 accepted. 1.0 is
      // refused too, being stored as floating point.
      ok = value.is_number_integer() &&
           !(value.is_number_unsigned() &&
             value.get<std::uint64_t>() >
                 static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
      if (ok)
        out.paidValue = value.get<std::int64_t>();
      else
        error = at + " must be a whole number";
    } else {
      error = where + ": unknown field \"" + name + "\"";
      ok = false;
    }
    if (!ok) return false;
  }
  return true;
}

// `idsName` is the key of the id table, which differs by network: "adUnits" inside
// "placementNetwork" is reported as an unknown field.
bool ReadNetwork(const json& node, const std::string& where, const char* idsName,
                 SandboxNetworkConfig& out, std::string& error) {
  if (!node.is_object()) {
    error = where + " must be an object";
    return false;
  }
  // The default comes first whatever its place in the file: every entry starts from it.
  if (auto it = node.find("default");
      it != node.end() && !ReadBehaviour(*it, where + ".default", out.defaults, error))
    return false;
  for (const auto& [name, value] : node.items()) {
    const std::string at = where + "." + name;
    if (name == "default") continue;
    if (name == "initDelay") {
      if (!ReadSeconds(value, at, out.initDelay, error)) return false;
    } else if (name == "initSucceeds") {
      if (!ReadBool(value, at, out.initSucceeds, error)) return false;
    } else if (name == idsName) {
      if (!value.is_object()) {
        error = at + " must be an object of ids";
        return false;
      }
      for (const auto& [id, entry] : value.items()) {
        // With a default of {"length": 10}, an entry {"fill": false} ends up with length 10, no
        // fill and the built-in loadDelay of 0.5.
        SandboxAdBehaviour behaviour = out.defaults;
        if (!ReadBehaviour(entry, at + "." + id, behaviour, error)) return false;
        out.byId.insert_or_assign(id, behaviour);
      }
    } else {
      error = where + ": unknown field \"" + name + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

SandboxAdConfig SandboxAdConfig::Read(const std::filesystem::path& file, Log& log) {
  std::error_code ec;
  // The error_code overload does not throw when the check itself fails.
  if (!std::filesystem::exists(file, ec)) return {};
  std::string error;
  std::optional<json> root = ReadJsonFile(file, error);
  if (!root) {
    log.Error("Ad sandbox file " + error);
    return {};
  }
  SandboxAdConfig config;
  bool ok = root->is_object();
  if (!ok) error = "expected an object";
  // Testing `ok` first also keeps key() from being called on a root that is not an object, where
  // it would throw.
  for (auto it = root->begin(); ok && it != root->end(); ++it) {
    if (it.key() == "placementNetwork")
      ok = ReadNetwork(it.value(), it.key(), "placements", config.placement, error);
    else if (it.key() == "unitNetwork")
      ok = ReadNetwork(it.value(), it.key(), "adUnits", config.unit, error);
    else {
      error = "unknown field \"" + it.key() + "\"";
      ok = false;
    }
  }
  if (!ok) {
    log.Error("Ad sandbox file " + file.string() + ": " + error);
    // One mistake drops both sections: a bad field in "unitNetwork" also discards placement
    // settings already read without error.
    return {};
  }
  return config;
}

}  // namespace rb
