#include "platform/store/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/OwnerOnly.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"

namespace rb {

namespace fs = std::filesystem;

namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

// Long enough to ride out a checkpoint or a tool reading the file, short enough not to freeze the
// main thread for more than a few frames when another program holds the write lock.
constexpr int kBusyTimeoutMs = 200;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The -wal file may grow to this size and is cut back to it after each checkpoint.
constexpr int kWalLimitBytes = 1 << 20;
// Checkpoint after this many pages (about 0.8 MiB of 4 KiB frames), so that the -wal is folded
// back into the file before it reaches kWalLimitBytes rather than growing to SQLite's 4 MiB.
constexpr int kCheckpointPages = 200;

constexpr const char* kInMemoryNote = "settings are kept in memory for this run";

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Where a bad file goes; never an existing name, so an earlier bad file is not overwritten.
fs::path AsideName(const fs::path& file) {
  fs::path base = WithSuffix(file, ".corrupt-" + UtcStamp());
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec) && n < 1000; ++n) {
    candidate = WithSuffix(base, "-" + std::to_string(n));
  }
  return candidate;
}

// Moves the database and its companions; returns what went wrong, empty on success.
std::string MoveAside(const fs::path& file, const fs::path& dest) {
  std::error_code ec;
  fs::rename(file, dest, ec);
  if (ec) return ec.message();
  for (const char* suffix : kCompanionSuffixes) {
    fs::path companion = WithSuffix(file, suffix);
    if (!fs::exists(companion, ec)) continue;
    // A companion left behind would be replayed into the fresh database.
    fs::rename(companion, WithSuffix(dest, suffix), ec);
    if (ec) return companion.string() + ": " + ec.message();
  }
  return {};
}

// Only these say the bytes of the file are bad. Every other failure (permissions, a wrong owner,
// an immutable flag, locks, I/O errors, a full disk, a folder where the -wal should be) says
// nothing about the file, which must then be left exactly as it is for a later run.
bool IsDamage(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return true;
    default: return false;
  }
}

// An SQLite URI naming `file`, so that query parameters can be given.
std::string FileUri(const fs::path& file) {
  std::error_code ec;
  const std::string path = fs::absolute(file, ec).string();
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri;
}

// Runs a pragma that answers with one text row: SQLITE_ROW with `text` set, or the failing code.
int PragmaText(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    text = value ? value : "";
  }
  sqlite3_finalize(statement);
  return rc;
}

std::string Quoted(std::string_view key) {
  std::string text;
  text.reserve(key.size() + 2);
  text += '"';
  // Keys read back from the file are outside text.
  text += LogText(key);
  text += '"';
  return text;
}

}  // namespace

SettingsStore::SettingsStore(Log& log, fs::path file) : m_log(log), m_file(std::move(file)) {}

SettingsStore::~SettingsStore() {
  // A last chance for changes whose commits failed, should the disk have room again by now.
  if (m_db && m_unsavedCount > 0) SaveUnsaved();
  CloseDatabase();
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file, Log& log) {
  std::unique_ptr<SettingsStore> store(new SettingsStore(log, file));
  store->OpenFile();
  return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory(Log& log) {
  return std::unique_ptr<SettingsStore>(new SettingsStore(log, {}));
}

void SettingsStore::OpenFile() {
  const std::string name = m_file.string();
  std::error_code ec;
  const fs::path parent = m_file.parent_path();
  if (!parent.empty()) CreateOwnerOnlyFolders(parent, ec);
  if (ec) {
    m_log.Error("Settings store: cannot create the folder " + parent.string() + " for " + name +
                " (" + ec.message() + "); " + kInMemoryNote);
    return;
  }

  Attempt attempt;
  OpenResult result = TryOpenFile(attempt);
  if (result == OpenResult::Ok) {
    for (const std::string& line : attempt.badRows) m_log.Warning(line);
    return;
  }
  // Closing would otherwise checkpoint into the file and delete its -wal, changing a file that is
  // to be kept as it is, or destroying the very data someone may want to recover from the
  // moved-aside copy.
  if (m_db) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  CloseDatabase();
  if (result == OpenResult::Unavailable) {
    if (!attempt.valuesRead) attempt.valuesRead = ReadWhatCanBeRead(attempt);
    m_log.Error("Settings store: cannot " +
                std::string(attempt.valuesRead ? "write to " : "open ") + name + " (" +
                LogText(attempt.reason) + "); the file is left as it is and " +
                (attempt.valuesRead ? "changes are kept in memory for this run" : kInMemoryNote));
    for (const std::string& line : attempt.badRows) m_log.Warning(line);
    return;
  }

  m_values.clear();
  const std::string head =
      "Settings store: " + name + " is not a valid settings store (" + LogText(attempt.reason) +
      ")";
  const fs::path dest = AsideName(m_file);
  const std::string moveError = MoveAside(m_file, dest);
  if (!moveError.empty()) {
    m_log.Error(head + " and could not be moved aside to " + dest.string() + " (" + moveError +
                "); " + kInMemoryNote);
    return;
  }
  Attempt fresh;
  if (TryOpenFile(fresh) != OpenResult::Ok) {
    CloseDatabase();
    m_values.clear();
    m_log.Error(head + "; moved it to " + dest.string() +
                ", but a fresh store could not be created (" + LogText(fresh.reason) + "); " +
                kInMemoryNote);
    return;
  }
  m_log.Error(head + "; moved it to " + dest.string() + " and started a fresh store");
}

SettingsStore::OpenResult SettingsStore::TryOpenFile(Attempt& attempt) {
  std::error_code ec;
  if (!fs::exists(m_file, ec)) {
    // Created here rather than by SQLite so that it is owner-only from its first moment, whatever
    // the process umask; SQLite gives the -wal and -shm files the database file's mode.
    int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
      attempt.reason = std::strerror(errno);
      return OpenResult::Unavailable;
    }
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
    }
  }

  int rc =
      sqlite3_open_v2(m_file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](int code) {
    attempt.reason = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    return IsDamage(code) ? OpenResult::Invalid : OpenResult::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);

  // Everything up to the journal mode switch only reads, so a file found bad is moved aside
  // exactly as it was. The integrity check is the first read: a file that is not a database at
  // all fails there.
  std::string verdictText;
  rc = PragmaText(m_db, "PRAGMA quick_check", verdictText);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdictText != "ok") {
    attempt.reason = "integrity check: " + verdictText;
    return OpenResult::Invalid;
  }

  sqlite3_stmt* lookup = nullptr;
  rc = sqlite3_prepare_v2(m_db,
                          "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                          -1, &lookup, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(lookup);
  sqlite3_finalize(lookup);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  const bool hasTable = rc == SQLITE_ROW;
  if (hasTable) {
    OpenResult prepared = PrepareStatements(attempt.reason);
    if (prepared != OpenResult::Ok) return prepared;
    OpenResult loaded = LoadValues(m_db, attempt);
    if (loaded != OpenResult::Ok) return loaded;
  }
  attempt.valuesRead = true;

  // SQLite quietly opens a file it may not write (mode, owner, immutable flag) read-only; every
  // later commit would then fail.
  if (sqlite3_db_readonly(m_db, "main") == 1) {
    attempt.reason = "the file cannot be written";
    return OpenResult::Unavailable;
  }

  // A folder where the -wal cannot be created leaves the file in its old journal mode, where
  // commits would fail to create their journal.
  std::string modeText;
  rc = PragmaText(m_db, "PRAGMA journal_mode=WAL", modeText);
  if (rc != SQLITE_ROW) return fail(rc);
  if (modeText != "wal") {
    attempt.reason = "cannot use a write-ahead log beside it (journal mode stays " + modeText + ")";
    return OpenResult::Unavailable;
  }
  const std::string tuning =
      "PRAGMA synchronous=NORMAL; PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes) +
      "; PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) + ";";
  rc = sqlite3_exec(m_db, tuning.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (!hasTable) {
    rc = sqlite3_exec(
        m_db, "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    OpenResult prepared = PrepareStatements(attempt.reason);
    if (prepared != OpenResult::Ok) return prepared;
  }

  for (std::string_view suffix : {"", "-wal", "-shm"}) {
    fs::path path = WithSuffix(m_file, suffix);
    if (fs::exists(path, ec))
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::PrepareStatements(std::string& reason) {
  // Against an existing table this doubles as the layout check: a missing column, or a key that
  // is not unique, makes a statement fail to prepare.
  struct Prepared {
    sqlite3_stmt** statement;
    const char* sql;
  };
  const Prepared statements[] = {
      {&m_upsert,
       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&m_delete, "DELETE FROM settings WHERE key = ?1"},
      {&m_clear, "DELETE FROM settings"},
  };
  for (const Prepared& p : statements) {
    const int rc =
        sqlite3_prepare_v3(m_db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
    if (rc != SQLITE_OK) {
      reason = std::string("wrong table layout: ") + sqlite3_errmsg(m_db);
      // A plain SQL error here is a table of another program's making: nothing in it can be read
      // as settings, and keeping it would cost every save from now on.
      return rc == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Invalid : OpenResult::Unavailable;
    }
  }
  return OpenResult::Ok;
}

SettingsStore::OpenResult SettingsStore::LoadValues(sqlite3* db, Attempt& attempt) {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    attempt.reason = std::string("wrong table layout: ") + sqlite3_errmsg(db);
    return rc == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Invalid : OpenResult::Unavailable;
  }
  const std::string name = m_file.string();
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // One bad row costs its own key only: the rest of the player's progress is kept, and the row
    // stays in the file, untouched, until the game writes that key again.
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) {
      attempt.badRows.push_back("Settings store: skipped a row without a text key in " + name);
      continue;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
    const bool typed = sqlite3_column_type(select, 1) == SQLITE_INTEGER;
    const sqlite3_int64 type = sqlite3_column_int64(select, 1);
    const int storage = sqlite3_column_type(select, 2);
    Value value;
    bool valid = false;
    if (typed && type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 number = sqlite3_column_int64(select, 2);
      valid =
          number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
      value.intValue = static_cast<int>(number);
    } else if (typed && type == kTypeFloat &&
               (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      valid = true;
      value.type = Entry::Float;
      value.floatValue = static_cast<float>(sqlite3_column_double(select, 2));
    } else if (typed && type == kTypeFloat && storage == SQLITE_NULL) {
      // SQLite stores a NaN as NULL; reading it back as NaN keeps the round trip.
      valid = true;
      value.type = Entry::Float;
      value.floatValue = std::numeric_limits<float>::quiet_NaN();
    }
    if (!valid) {
      attempt.badRows.push_back("Settings store: " + Quoted(key) + " in " + name +
                                " has a type or value that cannot be read; it reads 0 until it is "
                                "written again");
      continue;
    }
    m_values.insert_or_assign(std::move(key), value);
  }
  OpenResult result = OpenResult::Ok;
  if (rc != SQLITE_DONE) {
    attempt.reason = std::string("reading values: ") + sqlite3_errmsg(db);
    result = IsDamage(rc) ? OpenResult::Invalid : OpenResult::Unavailable;
  }
  sqlite3_finalize(select);
  return result;
}

bool SettingsStore::ReadWhatCanBeRead(Attempt& attempt) {
  // First an ordinary read-only connection, which also sees what the -wal holds; then one that
  // reads the main file alone, for a folder where the -wal and -shm cannot be opened or made.
  // The second ignores locks, so it is not tried while another program is writing the file.
  const std::string uri = FileUri(m_file);
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    m_values.clear();
    attempt.badRows.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2((uri + query).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    bool read = false;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      Attempt probe;
      read = LoadValues(db, probe) == OpenResult::Ok;
      attempt.badRows = std::move(probe.badRows);
    }
    const int failure = sqlite3_errcode(db) & 0xff;
    sqlite3_close_v2(db);
    if (read) return true;
    if (failure == SQLITE_BUSY || failure == SQLITE_LOCKED) break;
  }
  // Whatever the last connection read before it failed is still better than nothing.
  return false;
}

void SettingsStore::CloseDatabase() {
  for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_clear}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

int SettingsStore::GetInt(std::string_view key) const {
  auto it = m_values.find(key);
  return it != m_values.end() && it->second.type == Entry::Int ? it->second.intValue : 0;
}

float SettingsStore::GetFloat(std::string_view key) const {
  auto it = m_values.find(key);
  return it != m_values.end() && it->second.type == Entry::Float ? it->second.floatValue : 0.0f;
}

void SettingsStore::SetInt(std::string_view key, int value) {
  Value v;
  v.intValue = value;
  Set(key, v);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  Value v;
  v.type = Entry::Float;
  v.floatValue = value;
  Set(key, v);
}

void SettingsStore::Set(std::string_view key, const Value& value) {
  auto it = m_values.find(key);
  if (it == m_values.end()) {
    it = m_values.emplace(std::string(key), value).first;
  } else {
    Value& current = it->second;
    const bool same =
        current.type == value.type &&
        (value.type == Entry::Int ? current.intValue == value.intValue
                                  : std::bit_cast<std::uint32_t>(current.floatValue) ==
                                        std::bit_cast<std::uint32_t>(value.floatValue));
    if (same && !current.unsaved) return;
    const bool unsaved = current.unsaved;
    current = value;
    current.unsaved = unsaved;
  }
  Write(it->first, it->second);
}

void SettingsStore::Write(std::string_view key, Value& value) {
  if (!m_db) return;
  const int rc = Save(key, value);
  if (rc != SQLITE_DONE) {
    if (!value.unsaved) {
      value.unsaved = true;
      ++m_unsavedCount;
    }
    ReportWriteFailure(key, rc);
    return;
  }
  if (value.unsaved) {
    value.unsaved = false;
    --m_unsavedCount;
  }
  // Writing works again: what failed before goes to the file now, not whenever its key next
  // changes (some never do again in a run).
  if (m_unsavedCount > 0) SaveUnsaved();
}

int SettingsStore::Save(std::string_view key, const Value& value) {
  sqlite3_bind_text(m_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value.type == Entry::Int) {
    sqlite3_bind_int(m_upsert, 2, kTypeInt);
    sqlite3_bind_int(m_upsert, 3, value.intValue);
  } else {
    sqlite3_bind_int(m_upsert, 2, kTypeFloat);
    sqlite3_bind_double(m_upsert, 3, static_cast<double>(value.floatValue));
  }
  return Run(m_upsert);
}

void SettingsStore::SaveUnsaved() {
  for (auto& [key, value] : m_values) {
    if (!value.unsaved) continue;
    const int rc = Save(key, value);
    if (rc != SQLITE_DONE) {
      ReportWriteFailure(key, rc);
      return;
    }
    value.unsaved = false;
    if (--m_unsavedCount == 0) return;
  }
}

void SettingsStore::ReportWriteFailure(std::string_view key, int resultCode) {
  // One line per kind of failure for the whole run, not one per key or per frame while a slider
  // keeps writing to a full disk. Nothing committed before is touched by a failed commit.
  const int kind = resultCode & 0xff;
  if (m_reportedFailures.test(static_cast<std::size_t>(kind))) return;
  m_reportedFailures.set(static_cast<std::size_t>(kind));
  m_log.Error("Settings store: could not save " + Quoted(key) + " to " + m_file.string() + " (" +
              LogText(sqlite3_errstr(resultCode)) +
              "); unsaved changes are kept in memory and saved once writing works again");
}

int SettingsStore::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  // The key was bound without a copy; it must not be read after this call.
  sqlite3_clear_bindings(statement);
  return rc;
}

bool SettingsStore::Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(m_values.size());
  for (const auto& [key, value] : m_values) {
    Entry entry;
    entry.key = key;
    entry.type = value.type;
    entry.intValue = value.type == Entry::Int ? value.intValue : 0;
    entry.floatValue = value.type == Entry::Float ? value.floatValue : 0.0f;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = m_values.find(key);
  if (it == m_values.end()) return;
  if (it->second.unsaved) --m_unsavedCount;
  m_values.erase(it);
  if (!m_db) return;
  sqlite3_bind_text(m_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = Run(m_delete);
  if (rc != SQLITE_DONE) {
    m_log.Error("Settings store: could not delete " + Quoted(key) + " from " + m_file.string() +
                " (" + LogText(sqlite3_errstr(rc)) + ")");
  }
}

void SettingsStore::Clear() {
  m_values.clear();
  m_unsavedCount = 0;
  if (!m_db) return;
  const int rc = Run(m_clear);
  if (rc != SQLITE_DONE) {
    m_log.Error("Settings store: could not clear " + m_file.string() + " (" +
                LogText(sqlite3_errstr(rc)) + ")");
  }
}

}  // namespace rb
