#pragma once

#include <filesystem>
#include <system_error>

namespace rb {

/// Creates `dir` and its missing parents owner-only (0700), whatever the umask; a folder that
/// already exists keeps its mode. `ec` is the first failure, cleared on success.
void CreateOwnerOnlyFolders(const std::filesystem::path& dir, std::error_code& ec);

}  // namespace rb
