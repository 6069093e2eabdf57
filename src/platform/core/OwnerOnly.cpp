#include "platform/core/OwnerOnly.h"

#include <sys/stat.h>

#include <cerrno>

namespace rb {

namespace fs = std::filesystem;

// The folders hold the player's progress and log. mkdir applies the umask, which can only take
// bits away, so a chmod follows to give the owner back what a strict umask took. A folder that
// already exists keeps its mode: someone chose it (a home or shared folder given as --data-dir),
// and every file put in it is owner-only anyway.
void CreateOwnerOnlyFolders(const fs::path& dir, std::error_code& ec) {
  ec.clear();
  if (dir.empty() || fs::is_directory(dir, ec)) return;
  const fs::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    CreateOwnerOnlyFolders(parent, ec);
    if (ec) return;
  }
  if (::mkdir(dir.c_str(), 0700) != 0) {
    const int error = errno;
    // Another process may have made it between the check and the mkdir.
    if (error == EEXIST && fs::is_directory(dir, ec)) return;
    ec = std::error_code(error, std::generic_category());
    return;
  }
  ::chmod(dir.c_str(), 0700);
}

}  // namespace rb
