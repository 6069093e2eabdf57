/*
 * Runs SettingsStore against real SQLite files in a temporary folder and checks what lands on
 * disk, what is read back and what is logged. The fixture opens stores at one path and captures
 * their log lines, while Peer reads or locks the same file through a second connection. Tests that
 * check persistence close the first store, by scope or reset, before opening the next, so the
 * values must come from the file. The helpers before the damage tests build a healthy database and
 * then spoil it in a chosen way.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/LogChecks.h"
#include "support/Files.h"
#include "support/FileMode.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

using test::Mode;

// An independent connection to the same file, as another process would have.
class Peer {
 public:
  // Opened without SQLITE_OPEN_CREATE, so a missing file fails the test instead of yielding a new
  // empty database. A store must therefore have created the file first.
  explicit Peer(const fs::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~Peer() { sqlite3_close_v2(m_db); }

  // The ASSERT returns from this function only; the calling test runs on with the failure
  // recorded. A BEGIN IMMEDIATE passed here keeps the write lock until a later call sends
  // ROLLBACK.
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

  // Changes whenever another connection commits to the file.
  sqlite3_int64 DataVersion() { return QueryInt("PRAGMA data_version", {}).value_or(-1); }

  // Empty when the key has no row and also when its row has another type, so a match proves both
  // value and type.
  std::optional<sqlite3_int64> StoredInt(std::string_view key) {
    return QueryInt("SELECT value FROM settings WHERE key = ?1 AND type = 0", key);
  }

  std::optional<double> StoredReal(std::string_view key) {
    std::optional<double> result;
    sqlite3_stmt* s = Prepare("SELECT value FROM settings WHERE key = ?1 AND type = 1", key);
    if (s && sqlite3_step(s) == SQLITE_ROW) result = sqlite3_column_double(s, 0);
    sqlite3_finalize(s);
    return result;
  }

 private:
  // Returns null when the SQL does not compile; callers check for that, and finalizing null does
  // nothing. Binding by length keeps a key with a NUL byte whole, and SQLITE_TRANSIENT makes
  // SQLite copy the bytes, so the view need not outlive this call.
  sqlite3_stmt* Prepare(const char* sql, std::optional<std::string_view> key) {
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
    if (s && key)
      sqlite3_bind_text(s, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
    return s;
  }

  std::optional<sqlite3_int64> QueryInt(const char* sql, std::optional<std::string_view> key) {
    std::optional<sqlite3_int64> result;
    sqlite3_stmt* s = Prepare(sql, key);
    if (s && sqlite3_step(s) == SQLITE_ROW) result = sqlite3_column_int64(s, 0);
    // Finalizing at once ends the read. A statement left open would pin its snapshot, and later
    // queries on this connection would miss newer commits.
    sqlite3_finalize(s);
    return result;
  }

  sqlite3* m_db = nullptr;
};

// Gives each test its own folder. Open() reads m_file at the time of the call, so a test may point
// it elsewhere beforehand.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_temp.path().empty());
    m_dir = m_temp.path();
    m_file = m_dir / "settings.db";
    m_log.AddSink(&m_capture);
  }
  // m_capture is declared after m_log and so is destroyed first; without this the log would still
  // hold a pointer to a dead sink.
  void TearDown() override { m_log.RemoveSink(&m_capture); }

  std::unique_ptr<SettingsStore> Open() { return SettingsStore::Open(m_file, m_log); }

  int ErrorCount() const { return test::ErrorCount(m_capture); }

  // Moved-aside databases (not their -wal and -shm companions).
  std::vector<fs::path> AsideFiles() const {
    // regex_match must cover the whole name, so a name that goes on with "-wal" after the Z is not
    // counted.
    const std::regex name(R"(settings\.db\.corrupt-\d{8}T\d{6}Z)");
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(m_dir)) {
      if (std::regex_match(item.path().filename().string(), name)) found.push_back(item.path());
    }
    return found;
  }

  test::TempDir m_temp;
  fs::path m_dir;
  fs::path m_file;
  Log m_log;
  CaptureSink m_capture;
};

TEST_F(SettingsStoreTest, ValuesRoundTripExactlyAcrossReopen) {
  const std::vector<int> ints = {0, -1, 5350, std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max()};
  // Values that a careless conversion would lose: 0.1f has no exact binary form, -0.0f equals
  // 0.0f, and SQLite turns a bound NaN into NULL.
  const std::vector<float> floats = {0.5f,
                                     0.1f,
                                     292.96875f,
                                     -0.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
  }
  auto store = Open();
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->GetInt("i" + std::to_string(i)), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i) {
    const float back = store->GetFloat("f" + std::to_string(i));
    // NaN is unequal even to itself, so it gets its own check. The rest compare by bits, because
    // == would accept 0.0f where -0.0f was written.
    if (std::isnan(floats[i])) {
      EXPECT_TRUE(std::isnan(back));
    } else {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(floats[i]))
          << floats[i];
    }
  }
  EXPECT_TRUE(store->Has("i0"));  // a written 0 is still a key
  // 5 ints and 10 floats must give 15 entries, so no key was dropped or stored twice.
  EXPECT_EQ(store->Entries().size(), ints.size() + floats.size());
  EXPECT_EQ(ErrorCount(), 0);
}

// Getters do not convert: the int 7 reads as 0.0f and the float 2.5f reads as 0, not 2. Since a
// stored 0 looks the same as a missing key, Has() is what tells them apart.
TEST_F(SettingsStoreTest, MissingAndOtherTypeReadZero) {
  {
    auto store = Open();
    store->SetInt("Coins", 7);
    store->SetFloat("Volume", 2.5f);
    store->SetInt("Switch", 3);
    store->SetFloat("Switch", 1.5f);  // a key may change type
    EXPECT_EQ(store->GetInt("Missing"), 0);
    EXPECT_EQ(store->GetFloat("Missing"), 0.0f);
    EXPECT_FALSE(store->Has("Missing"));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("Coins"), 7);
  EXPECT_EQ(store->GetFloat("Coins"), 0.0f);
  EXPECT_EQ(store->GetFloat("Volume"), 2.5f);
  EXPECT_EQ(store->GetInt("Volume"), 0);
  // Had the earlier int survived beside the float, this would read 3.
  EXPECT_EQ(store->GetInt("Switch"), 0);
  EXPECT_EQ(store->GetFloat("Switch"), 1.5f);
  EXPECT_EQ(store->GetInt("coins"), 0);  // keys are case-sensitive

  auto memory = SettingsStore::InMemory(m_log);
  EXPECT_FALSE(memory->IsPersistent());
  memory->SetFloat("Volume", 0.25f);
  EXPECT_EQ(memory->GetFloat("Volume"), 0.25f);
  EXPECT_EQ(memory->GetInt("Volume"), 0);
  EXPECT_EQ(memory->GetInt("Missing"), 0);
}

TEST_F(SettingsStoreTest, UnchangedWriteTouchesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto store = Open();
  store->SetInt("AllMoney", 100);
  store->SetFloat("Music", 0.5f);
  store->SetFloat("Odd", nan);
  Peer peer(m_file);
  const fs::path wal = m_file.string() + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  const auto walSize = fs::file_size(wal);
  const auto walTime = fs::last_write_time(wal);
  // data_version values can be compared only within one connection, so the same peer takes the
  // baseline and the later readings.
  const auto version = peer.DataVersion();

  // SQLite itself skips rewriting an identical row, so the file alone would not show a redundant
  // write; holding the write lock does: any attempt to write would time out and log an error.
  peer.Exec("BEGIN IMMEDIATE");
  for (int i = 0; i < 3; ++i) {
    store->SetInt("AllMoney", 100);
    store->SetFloat("Music", 0.5f);
    // A plain != would call NaN changed on every pass and try to write it.
    store->SetFloat("Odd", nan);
  }
  peer.Exec("ROLLBACK");
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(peer.DataVersion(), version);
  EXPECT_EQ(fs::file_size(wal), walSize);
  EXPECT_EQ(fs::last_write_time(wal), walTime);

  // The same probe sees a real write, including one that only flips a float's sign bit.
  store->SetFloat("Zero", 0.0f);
  const auto afterZero = peer.DataVersion();
  EXPECT_NE(afterZero, version);
  // 0.0f == -0.0f, so a store comparing with == would skip this write and the version would stay
  // put.
  store->SetFloat("Zero", -0.0f);
  EXPECT_NE(peer.DataVersion(), afterZero);
}

TEST_F(SettingsStoreTest, ChangedValueIsVisibleToAnotherConnectionAtOnce) {
  auto store = Open();
  Peer peer(m_file);
  store->SetInt("AllMoney", 5350);
  EXPECT_EQ(peer.StoredInt("AllMoney"), 5350);
  store->SetFloat("Music", 0.3f);
  // The column holds a double, so the expected value is 0.3f widened, about 0.3000000119, and not
  // the double 0.3.
  EXPECT_EQ(peer.StoredReal("Music"), static_cast<double>(0.3f));
  store->SetInt("AllMoney", 5351);
  EXPECT_EQ(peer.StoredInt("AllMoney"), 5351);
}

TEST_F(SettingsStoreTest, FilesAreOwnerOnlyWhateverTheUmask) {
  m_file = m_dir / "nested" / "deeper" / "settings.db";
  // With a zero umask a file gets exactly the mode its creator asked for, so a group or world bit
  // would show. The umask belongs to the whole process and is restored before the first ASSERT
  // that could leave the test early.
  const mode_t previous = umask(0);
  auto store = Open();
  store->SetInt("AllMoney", 1);
  umask(previous);
  ASSERT_TRUE(store->IsPersistent());
  // The store is still open here on purpose: SQLite normally deletes -wal and -shm when the last
  // connection closes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const fs::path path = m_file.string() + suffix;
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(Mode(path), 0600u) << path;
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// A real store file with enough rows to span several pages.
void WriteRealStore(const fs::path& file, Log& log) {
  // The store closes on return, and the last close normally folds the WAL into the main file, so
  // damage done afterwards hits the real data.
  auto store = SettingsStore::Open(file, log);
  for (int i = 0; i < 400; ++i) store->SetInt("Key number " + std::to_string(i), i);
}

void WithRawDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Overwrites the root page of the key index, which a plain scan of the values never reads.
void DamageKeyIndex(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(
                db,
                "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                "WHERE type = 'index' AND tbl_name = 'settings'",
                -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  const auto root = sqlite3_column_int64(s, 0);
  const auto pageSize = sqlite3_column_int64(s, 1);
  sqlite3_finalize(s);
  sqlite3_close(db);
  // Page 1 holds the file header and schema; overwriting it would test a different fault.
  ASSERT_GT(root, 1);
  // Opening for both in and out keeps the existing content; out alone would empty the file.
  std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
  // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192.
  out.seekp((root - 1) * pageSize);
  out << std::string(static_cast<size_t>(pageSize), '\x5a');
}

struct BadFileCase {
  const char* name;
  std::function<void(const fs::path& file, Log& log)> make;
};

TEST_F(SettingsStoreTest, InvalidFileIsMovedAsideAndReplacedByAFreshStore) {
  const std::vector<BadFileCase> cases = {
      {"garbage",
       [](const fs::path& file, Log&) {
         std::string junk;
         // Repeatable bytes starting 0, 138, 25, which cannot pass for an SQLite header.
         for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 7919) % 251);
         test::WriteFile(file, junk);
         test::WriteFile(file.string() + "-wal", "stale journal that must not be replayed");
       }},
      {"truncated to half",
       [](const fs::path& file, Log& log) {
         WriteRealStore(file, log);
         const auto size = fs::file_size(file);
         // Guarantees that the remaining half is still over 4096 bytes, so this case keeps the
         // header and loses later content, unlike the next one.
         ASSERT_GT(size, 8192u);
         fs::resize_file(file, size / 2);
       }},
      {"truncated inside the header",
       [](const fs::path& file, Log& log) {
         WriteRealStore(file, log);
         // An SQLite header is 100 bytes long, so this cut falls inside it.
         fs::resize_file(file, 40);
       }},
      {"damaged key index",
       [](const fs::path& file, Log& log) {
         WriteRealStore(file, log);
         DamageKeyIndex(file);
       }},
      {"foreign table layout",
       [](const fs::path& file, Log&) {
         // A sound SQLite file that passes as a database but lacks the key, value and type
         // columns.
         WithRawDatabase(file, "CREATE TABLE settings(name TEXT, amount REAL)");
       }},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An emptied folder per case lets the count of moved files below be exactly 1.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    c.make(m_file, m_log);
    const std::string original = test::ReadFile(m_file);
    const bool hadWal = fs::exists(m_file.string() + "-wal");
    const std::string originalWal = hadWal ? test::ReadFile(m_file.string() + "-wal") : "";
    // Some cases open a real store with the same log; only lines from the Open() under test should
    // count.
    m_capture.Clear();

    auto store = Open();

    ASSERT_EQ(ErrorCount(), 1);
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    const fs::path moved = aside.front();
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(test::ReadFile(moved) == original) << "the moved file must keep its bytes";
    if (hadWal) {
      EXPECT_TRUE(test::ReadFile(moved.string() + "-wal") == originalWal);
    }
    const std::string& line = m_capture.Lines().back().text;
    EXPECT_NE(line.find(m_file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(moved.string()), std::string::npos) << line;

    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("AllMoney", 42);
    // Assigning Open() directly would open the second store while the first was still alive.
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("AllMoney"), 42);
    EXPECT_EQ(ErrorCount(), 1);
  }
}

TEST_F(SettingsStoreTest, IntegrityVerdictOfSeveralLinesIsLoggedAsOne) {
  WriteRealStore(m_file, m_log);
  DamageKeyIndex(m_file);
  m_capture.Clear();

  auto store = Open();

  ASSERT_EQ(ErrorCount(), 1);
  const std::string& line = m_capture.Lines().back().text;
  // SQLite lists each fault it finds on a line of its own.
  EXPECT_NE(line.find("integrity check: *** in database main ***\\n"), std::string::npos) << line;
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemory) {
  test::WriteFile(m_dir / "blocker", "a file where a folder should be");
  // The parent is a regular file, so neither a folder nor a database can be created there,
  // whatever the user's rights.
  m_file = m_dir / "blocker" / "settings.db";

  auto store = Open();

  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(m_capture.Contains(m_file.string()));
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("AllMoney", 10);
  store->SetFloat("Music", 0.75f);
  EXPECT_EQ(store->GetInt("AllMoney"), 10);
  EXPECT_EQ(store->GetFloat("Music"), 0.75f);
  EXPECT_EQ(ErrorCount(), 1);
}

// Each key gets its index plus 1, so no expected value is the 0 a missing key would read. "a"
// holds 9 and "a\0b" holds 10; cutting the latter at its NUL would merge the two and fail both the
// value and the count checks.
TEST_F(SettingsStoreTest, KeysAreStoredLiterally) {
  const std::vector<std::string> keys = {"O'Brien",
                                         "\"; DROP TABLE settings; --",
                                         "x'); DELETE FROM settings; --",
                                         "?1",
                                         "%_*",
                                         "",
                                         " padded ",
                                         "Ключ",
                                         "a",
                                         std::string("a\0b", 3)};
  {
    auto store = Open();
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 1);
  }
  auto store = Open();
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
  EXPECT_EQ(store->Entries().size(), keys.size());
  EXPECT_EQ(Peer(m_file).StoredInt("O'Brien"), 1);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SettingsStoreTest, EntriesDeleteAndClear) {
  {
    auto store = Open();
    store->SetFloat("b", 1.25f);
    store->SetInt("c", 3);
    store->SetInt("a", 1);
    // Written as b, c, a but expected as a, b, c: entries come sorted by key, not in order of
    // writing.
    const auto entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, SettingsStore::Entry::Int);
    EXPECT_EQ(entries[0].intValue, 1);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, SettingsStore::Entry::Float);
    EXPECT_EQ(entries[1].floatValue, 1.25f);
    EXPECT_EQ(entries[2].key, "c");
    store->DeleteKey("b");
    EXPECT_FALSE(store->Has("b"));
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->Has("b"));
    EXPECT_EQ(store->GetInt("a"), 1);
    store->Clear();
  }
  EXPECT_TRUE(Open()->Entries().empty());
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(SettingsStoreTest, FailedWriteIsLoggedOnceKeptInMemoryAndRetried) {
  auto store = Open();
  store->SetInt("AllMoney", 5);
  Peer locker(m_file);
  locker.Exec("BEGIN IMMEDIATE");  // holds the only write lock

  store->SetInt("AllMoney", 10);
  // A second failure in a row must not add a second error line, though memory still takes the new
  // value.
  store->SetInt("AllMoney", 20);
  EXPECT_EQ(store->GetInt("AllMoney"), 20);
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(m_capture.Contains("AllMoney"));

  locker.Exec("ROLLBACK");
  // Releasing the lock writes nothing by itself; the file keeps 5 until the next SetInt. Skipping
  // unchanged values must therefore depend on what reached the file, not only on what memory
  // holds.
  EXPECT_EQ(locker.StoredInt("AllMoney"), 5);
  store->SetInt("AllMoney", 20);  // same as memory, but never reached the file
  EXPECT_EQ(locker.StoredInt("AllMoney"), 20);
  EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
}  // namespace rb
