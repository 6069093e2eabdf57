#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace rb::test {

/// The permission bits of `path` (0 when it cannot be read), to check what a umask let through.
inline unsigned Mode(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
}

}  // namespace rb::test
