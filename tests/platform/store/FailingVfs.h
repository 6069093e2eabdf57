#pragma once

#include <sqlite3.h>

namespace rb::test {

/// SQLite's own file system with one switch: while set, every write to a file fails with the
/// given result code, as a full disk (SQLITE_FULL) or a disk gone read-only under the game
/// (SQLITE_IOERR_WRITE) makes it fail. Installed as the default for connections opened while
/// it lives, so the store under test uses it without knowing; it must outlive those
/// connections. One at a time, main thread only.
class FailingVfs {
 public:
  FailingVfs();
  ~FailingVfs();
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  /// Makes every write fail with `resultCode` from now on; SQLITE_OK lets writes through again.
  void FailWrites(int resultCode) { m_failure = resultCode; }
  /// How many writes were refused so far.
  int RefusedWrites() const { return m_refused; }

 private:
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset);

  sqlite3_vfs m_vfs{};
  sqlite3_vfs* m_real = nullptr;
  int m_failure = SQLITE_OK;
  int m_refused = 0;
};

}  // namespace rb::test
