#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rb::test {

/// The whole of `file`, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

/// Writes `bytes` to `file`, replacing what was there, after making the folders above it.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

/// Writes each file of `files` (a path relative to `root`, and its text) under `root`.
void WriteFiles(const std::filesystem::path& root, const std::map<std::string, std::string>& files);

}  // namespace rb::test
