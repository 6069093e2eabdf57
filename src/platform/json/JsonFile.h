#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rb {

/// Reads a whole JSON file (scenes, templates, animator controllers, configuration). nullopt
/// with `error` set to one line naming the file and, for a syntax error, the line and column a
/// person can go to.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace rb
