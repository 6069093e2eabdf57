#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace rb {

/// Largest JSON file read, in bytes: every shipped file is a few hundred kilobytes at most.
inline constexpr std::size_t kMaxJsonFileBytes = 16u << 20;
/// Deepest nesting of arrays and objects in one JSON file. The shipped files nest 15 levels;
/// the limit keeps every recursive walk of a document (ours and the JSON library's copies and
/// comparisons) far from the end of the stack.
inline constexpr int kMaxJsonDepth = 100;

/// Reads a whole JSON file (scenes, templates, animator controllers, configuration). nullopt
/// with `error` set to one line naming the file and the line and column a person can go to
/// (and, for a number out of range, its JSON pointer). Files above kMaxJsonFileBytes or nested
/// deeper than kMaxJsonDepth are refused before any of them is built.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

/// ReadJsonFile for text already in memory; `source` names it in the error line.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& source,
                                            std::string& error);

/// `pointer` extended by one object key, escaped as RFC 6901 says ("~" as "~0", "/" as "~1").
std::string JsonPointerChild(const std::string& pointer, const std::string& key);

}  // namespace rb
