/*
 * Damages, blocks or fills up the settings database and checks what the store still offers and
 * what it logs. The tests share one pattern: WriteProgress leaves a closed file with five known
 * keys, something goes wrong, and the store is opened again as a restarted game would open it. The
 * log is captured, since the number of lines per problem is part of what is tested. RawRow and
 * Exec go to the file through a separate SQLite connection, so they see or change what is really
 * stored.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/FailingVfs.h"
#include "platform/store/SettingsStore.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// The row of `key` as SQLite quotes it ("1,0.25"), or empty when there is none.
std::string RawRow(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  std::string row;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    // quote() keeps the stored kind visible: a text value comes out in quotes, a blob as X'01' and
    // a number bare.
    sqlite3_prepare_v2(db, "SELECT quote(type) || ',' || quote(value) FROM settings WHERE key = ?1",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW)
      row = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  // Also runs when opening failed, because SQLite can hand back a connection that must be released
  // even then.
  sqlite3_close_v2(db);
  return row;
}

void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // A failed assertion leaves this helper but not the test that called it.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class StoreFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = m_temp.path() / "data";
    fs::create_directories(m_dir);
    m_file = m_dir / "settings.db";
    m_log.AddSink(&m_capture);
  }
  void TearDown() override { m_log.RemoveSink(&m_capture); }

  std::unique_ptr<SettingsStore> Open() { return SettingsStore::Open(m_file, m_log); }

  int Count(LogLevel level) const {
    return static_cast<int>(std::count_if(m_capture.Lines().begin(), m_capture.Lines().end(),
                                          [&](const auto& line) { return line.level == level; }));
  }

  // Files of the data folder that were set aside as bad.
  int AsideCount() const {
    // Counts names that contain ".corrupt-". Tests that expect 0 show that the store did not give
    // up the file.
    int n = 0;
    for (const auto& item : fs::directory_iterator(m_dir))
      n += item.path().filename().string().find(".corrupt-") != std::string::npos;
    return n;
  }

  // A player's progress and settings, closed as the game closes.
  void WriteProgress() {
    // The store is closed when it goes out of scope here, so callers find a finished file that no
    // connection holds.
    auto store = Open();
    store->SetInt("AllMoney", 5350);
    store->SetInt("KatanaBought", 1);
    store->SetInt("CompletedLevels", 3);
    store->SetFloat("Music", 0.25f);
    store->SetFloat("MaxPlayerHP", 292.96875f);
  }
  // Both floats, 0.25 and 292.96875, are exact in binary, so they can be compared without a
  // tolerance.
  void ExpectProgress(const SettingsStore& store) {
    EXPECT_EQ(store.GetInt("AllMoney"), 5350);
    EXPECT_EQ(store.GetInt("KatanaBought"), 1);
    EXPECT_EQ(store.GetInt("CompletedLevels"), 3);
    EXPECT_EQ(store.GetFloat("Music"), 0.25f);
    EXPECT_EQ(store.GetFloat("MaxPlayerHP"), 292.96875f);
  }

  test::TempDir m_temp;
  fs::path m_dir;
  fs::path m_file;
  Log m_log;
  CaptureSink m_capture;
};

// The statement in damage changes the row of key, and the name appears in the trace of a failing
// check.
struct BadRowCase {
  const char* name;
  const char* key;
  const char* damage;
};

TEST_F(StoreFailureTest, UnreadableRowCostsOnlyItsOwnKey) {
  // Each case spoils either the type column or the value. 4294967296 is 2^32, which would silently
  // become 0 if it were cut to 32 bits.
  const BadRowCase cases[] = {
      {"float stored as text", "Music", "UPDATE settings SET value = 'loud' WHERE key = 'Music'"},
      {"unknown type", "AllMoney", "UPDATE settings SET type = 7 WHERE key = 'AllMoney'"},
      {"type given as text", "MaxPlayerHP",
       "UPDATE settings SET type = 'float' WHERE key = 'MaxPlayerHP'"},
      {"int out of range", "CompletedLevels",
       "UPDATE settings SET value = 4294967296 WHERE key = 'CompletedLevels'"},
      {"blob value", "KatanaBought",
       "UPDATE settings SET value = x'01' WHERE key = 'KatanaBought'"},
  };
  for (const BadRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty folder, so damage from the one before cannot add a second
    // warning.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    WriteProgress();
    Exec(m_file, c.damage);
    const std::string damaged = RawRow(m_file, c.key);
    m_capture.Clear();
    {
      auto store = Open();
      EXPECT_TRUE(store->IsPersistent());
      EXPECT_EQ(Count(LogLevel::Error), 0);
      ASSERT_EQ(Count(LogLevel::Warning), 1);
      EXPECT_NE(m_capture.Lines().back().text.find(std::string("\"") + c.key + "\""),
                std::string::npos)
          << m_capture.Lines().back().text;
      // The damaged key reads as if it had never been set.
      EXPECT_EQ(store->GetInt(c.key), 0);
      EXPECT_EQ(store->GetFloat(c.key), 0.0f);
      // Everything else is still the player's.
      EXPECT_EQ(store->Entries().size(), 4u);
      // Forces a write to another key, to show that saving does not rewrite or drop the damaged
      // row.
      store->SetInt("Unrelated", 1);
    }
    EXPECT_EQ(AsideCount(), 0);
    EXPECT_EQ(RawRow(m_file, c.key), damaged) << "left as it was until the game writes it";

    // The temporary store is closed at the end of this statement, before the file is opened again
    // below.
    Open()->SetInt(c.key, 2);
    m_capture.Clear();
    auto store = Open();
    EXPECT_EQ(store->GetInt(c.key), 2);
    // The five keys of WriteProgress plus Unrelated. The new value has replaced the damaged row,
    // so the load is silent again.
    EXPECT_EQ(store->Entries().size(), 6u);
    EXPECT_TRUE(m_capture.Lines().empty());
  }
}

// One way a store can be out of reach for a run without anything being wrong with the file.
struct Block {
  const char* name;
  // Puts the block in place; returns why it does not hold for this user, empty when it does.
  std::function<std::string(const fs::path& dir, const fs::path& file)> apply;
  // Must bear being called twice and after a failed apply: the test calls it directly, and its
  // Lift object calls it once more on the way out.
  std::function<void(const fs::path& dir, const fs::path& file)> lift;
  // Tells whether the old values can still be read while the block holds. If not, the store starts
  // with nothing.
  bool valuesReadable;
};

// GoogleTest finds this by its name and prints the block's name for the parameter.
void PrintTo(const Block& block, std::ostream* out) { *out << block.name; }

// Root and other privileged users write whatever the mode says.
std::string UnlessStillOpens(const fs::path& path, int flags) {
  // Tries the very access the block should prevent. A failed open means that the block holds, and
  // gives an empty reason.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return {};
  ::close(fd);
  return "file modes do not stop this user (root?) from opening " + path.string();
}

bool SetImmutable(const fs::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first because setting them replaces the whole set, and the file's other
  // flags have to survive. If reading fails, nothing is written.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

const Block kBlocks[] = {
    {"ReadOnlyFile",
     [](const fs::path&, const fs::path& file) {
       ::chmod(file.c_str(), 0400);
       return UnlessStillOpens(file, O_WRONLY);
     },
     [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0600); }, true},
    {"ReadOnlyFolder",
     [](const fs::path& dir, const fs::path&) {
       ::chmod(dir.c_str(), 0500);
       // A folder's mode governs creating files in it, so the check tries to create one and
       // removes it in case that worked.
       const fs::path probe = dir / "probe";
       std::string why = UnlessStillOpens(probe, O_WRONLY | O_CREAT);
       ::unlink(probe.c_str());
       return why;
     },
     [](const fs::path& dir, const fs::path&) { ::chmod(dir.c_str(), 0700); }, true},
    // What a file of another owner (mode 0600) looks like to this user.
    {"UnreadableFile",
     [](const fs::path&, const fs::path& file) {
       ::chmod(file.c_str(), 0000);
       return UnlessStillOpens(file, O_RDONLY);
     },
     [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0600); }, false},
    {"ImmutableFile",
     [](const fs::path&, const fs::path& file) {
       return SetImmutable(file, true)
                  ? std::string()
                  : "this user or file system cannot set the immutable flag: " +
                        std::string(std::strerror(errno));
     },
     [](const fs::path&, const fs::path& file) { SetImmutable(file, false); }, true},
    {"FolderInPlaceOfTheWal",
     [](const fs::path&, const fs::path& file) {
       // SQLite keeps its write-ahead log under this name and cannot open a folder as a file. This
       // block needs no file modes, so it holds for root too.
       fs::create_directory(file.string() + "-wal");
       return std::string();
     },
     [](const fs::path&, const fs::path& file) { fs::remove(file.string() + "-wal"); }, true},
};

class StoreBlockTest : public StoreFailureTest, public ::testing::WithParamInterface<Block> {};

TEST_P(StoreBlockTest, StoreOutOfReachIsKeptAndPlayGoesOnInMemory) {
  const Block& block = GetParam();
  WriteProgress();
  // Taken while the store is closed, to be compared byte for byte after the blocked run.
  const std::string bytes = test::ReadFile(m_file);
  // Lifts the block on each way out, including a skip or a failed assertion, so that the temporary
  // folder can be removed. It is declared before apply is called, so a block that is only partly
  // in place is covered too.
  struct Lift {
    const Block& block;
    const fs::path& dir;
    const fs::path& file;
    ~Lift() { block.lift(dir, file); }
  } lift{block, m_dir, m_file};
  const std::string why = block.apply(m_dir, m_file);
  if (!why.empty()) GTEST_SKIP() << why;
  m_capture.Clear();
  {
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(Count(LogLevel::Error), 1);
    EXPECT_EQ(Count(LogLevel::Warning), 0);
    EXPECT_TRUE(m_capture.Contains(m_file.string()));
    if (block.valuesReadable) {
      ExpectProgress(*store);
    } else {
      EXPECT_EQ(store->GetInt("AllMoney"), 0);
    }
    // These values live in memory for this run. The checks after the restart expect the old
    // progress, so 6000 must not reach the file.
    store->SetInt("AllMoney", 6000);
    store->SetFloat("Music", 0.75f);
    EXPECT_EQ(store->GetInt("AllMoney"), 6000);
    EXPECT_EQ(store->GetFloat("Music"), 0.75f);
    // Still the one error from opening: the two writes add no lines of their own.
    EXPECT_EQ(Count(LogLevel::Error), 1);
  }
  // Lifted before the file is read, since one of the blocks forbids reading it.
  block.lift(m_dir, m_file);
  EXPECT_EQ(AsideCount(), 0);
  EXPECT_TRUE(test::ReadFile(m_file) == bytes) << "the file must be kept as it was";

  m_capture.Clear();
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  ExpectProgress(*store);
  EXPECT_TRUE(m_capture.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Blocks, StoreBlockTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFailureTest, FailingDiskWhilePlayingCostsOneLinePerCauseAndNoProgress) {
  // Declared before the store, so it is the default file system when the store opens and is
  // destroyed after the store has closed.
  test::FailingVfs vfs;
  WriteProgress();
  auto store = Open();
  ASSERT_TRUE(store->IsPersistent());

  // A level on a full disk: the music slider dragged over two seconds, money after pickups.
  vfs.FailWrites(SQLITE_FULL);
  // Music changes in each of the 120 frames and ends at 120 / 128, which a float holds exactly.
  // AllMoney changes in frames 30, 60, 90 and 120.
  for (int frame = 1; frame <= 120; ++frame) {
    store->SetFloat("Music", static_cast<float>(frame) / 128.0f);
    if (frame % 30 == 0) store->SetInt("AllMoney", 5350 + frame);
  }
  store->SetInt("CompletedLevels", 4);
  // Shows that the store really tried to write, so the single error line is not due to a lack of
  // attempts.
  EXPECT_GT(vfs.RefusedWrites(), 0);
  EXPECT_EQ(Count(LogLevel::Error), 1);
  EXPECT_TRUE(m_capture.Contains("full"));
  // Then the disk fails in another way, and fills again.
  vfs.FailWrites(SQLITE_IOERR_WRITE);
  store->SetInt("AllMoney", 9000);
  store->SetInt("WeaponType", 2);
  vfs.FailWrites(SQLITE_FULL);
  store->SetInt("AllMoney", 9100);
  // One line for the full disk and one for the write error. The return to a full disk adds none,
  // as that cause was already reported.
  EXPECT_EQ(Count(LogLevel::Error), 2);
  EXPECT_EQ(store->GetInt("AllMoney"), 9100);
  EXPECT_EQ(store->GetFloat("Music"), 120.0f / 128.0f);

  // Room again: the next commit goes through and takes every unsaved value with it.
  vfs.FailWrites(SQLITE_OK);
  store->SetInt("HammerBought", 1);
  EXPECT_EQ(Count(LogLevel::Error), 2);
  // Read through a second connection while the store is still open, so the value has been
  // committed and is not just waiting for the close.
  EXPECT_EQ(RawRow(m_file, "AllMoney"), "0,9100");
  // Closes the store before the next Open. Assigning the new store directly would open it while
  // the old one still held the file.
  store.reset();
  m_capture.Clear();
  store = Open();
  EXPECT_EQ(store->GetInt("AllMoney"), 9100);
  EXPECT_EQ(store->GetFloat("Music"), 120.0f / 128.0f);
  EXPECT_EQ(store->GetInt("CompletedLevels"), 4);
  EXPECT_EQ(store->GetInt("WeaponType"), 2);
  EXPECT_EQ(store->GetInt("HammerBought"), 1);
  // Written before the disk failed and not touched since, so it shows that old rows survive the
  // failures.
  EXPECT_EQ(store->GetInt("KatanaBought"), 1);
  EXPECT_TRUE(m_capture.Lines().empty());
}

TEST_F(StoreFailureTest, WriteAheadLogStaysWithinOneMebibyte) {
  auto store = Open();
  const fs::path wal = m_file.string() + "-wal";
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    store->SetInt("AllMoney", i);
    store->SetFloat("Music", static_cast<float>(i) / 4096.0f);
    // Sampled while the store is open, because SQLite normally removes this file when the last
    // connection closes. The first sample is taken after two writes.
    if (i % 25 == 0) largest = std::max(largest, fs::file_size(wal));
  }
  // Shows that the samples saw a log in use. With an empty file the upper bound below would prove
  // nothing.
  EXPECT_GT(largest, 0u);
  // 1 << 20 is 1,048,576 bytes, the limit that 6000 writes must not push the log past.
  EXPECT_LE(largest, std::uintmax_t{1} << 20);
  EXPECT_EQ(Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace rb
