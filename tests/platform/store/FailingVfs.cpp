/*
 * Puts a thin layer between SQLite and its default file system so that writes can be made to fail
 * on demand. The constructor registers a changed copy of the default VFS, and Open gives each
 * opened file a method table that leads back here. Except for Write, those methods pass their
 * arguments and results through unchanged to the real file, which lies right behind ours in
 * memory. The callbacks are plain functions without an object, so they find the switch and the
 * counter through g_active.
 */
#include "platform/store/FailingVfs.h"

#include <gtest/gtest.h>

namespace rb::test {

namespace {

FailingVfs* g_active = nullptr;

// Our file, followed in the same allocation by the real file system's own.
struct File {
  // Must stay the first member: SQLite passes a pointer to it, and the casts to File rely on both
  // having the same address.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Everything but the write goes straight through to the real file.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// In WAL mode the shared index is changed through this mapped memory and not through xWrite, so
// those changes are neither refused nor counted.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

}  // namespace

FailingVfs::FailingVfs() {
  EXPECT_EQ(g_active, nullptr) << "one failing file system at a time";
  // A null name asks for the current default VFS.
  m_real = sqlite3_vfs_find(nullptr);
  // The copy keeps the real functions for deleting files, checking access, time and so on. Just
  // the fields set below differ.
  m_vfs = *m_real;
  m_vfs.pNext = nullptr;
  m_vfs.zName = "rb-failing";
  // SQLite allocates this many bytes per file, so it has to cover our File and the real file's
  // structure behind it.
  m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
  m_vfs.xOpen = &FailingVfs::Open;
  g_active = this;
  EXPECT_EQ(sqlite3_vfs_register(&m_vfs, 1), SQLITE_OK);
}

FailingVfs::~FailingVfs() {
  sqlite3_vfs_unregister(&m_vfs);
  // Registering it again with 1 makes the real file system the default for later connections.
  sqlite3_vfs_register(m_real, 1);
  g_active = nullptr;
}

int FailingVfs::Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  // Version 3 tells SQLite that the shared memory methods, which WAL uses, and the fetch methods
  // are present.
  static const sqlite3_io_methods kMethods = {
      .iVersion = 3,
      .xClose = &Close,
      .xRead = &Read,
      .xWrite = &FailingVfs::Write,
      .xTruncate = &Truncate,
      .xSync = &Sync,
      .xFileSize = &FileSize,
      .xLock = &Lock,
      .xUnlock = &Unlock,
      .xCheckReservedLock = &CheckReservedLock,
      .xFileControl = &FileControl,
      .xSectorSize = &SectorSize,
      .xDeviceCharacteristics = &DeviceCharacteristics,
      .xShmMap = &ShmMap,
      .xShmLock = &ShmLock,
      .xShmBarrier = &ShmBarrier,
      .xShmUnmap = &ShmUnmap,
      .xFetch = &Fetch,
      .xUnfetch = &Unfetch,
  };
  File* ours = reinterpret_cast<File*>(file);
  // The address just past our File is where the real file's part begins.
  ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
  sqlite3_vfs* real = g_active->m_real;
  const int rc = real->xOpen(real, name, ours->real, flags, outFlags);
  // SQLite closes a file whose methods are set, so they are set only over a real open file.
  ours->base.pMethods = ours->real->pMethods ? &kMethods : nullptr;
  return rc;
}

int FailingVfs::Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // Returns before the real file is touched, so a refused write leaves no partial data behind.
  if (g_active && g_active->m_failure != SQLITE_OK) {
    ++g_active->m_refused;
    return g_active->m_failure;
  }
  return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

}  // namespace rb::test
