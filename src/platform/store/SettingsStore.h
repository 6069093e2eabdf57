#pragma once

#include <bitset>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

class Log;

/// The game's persistent preferences: int and float values under text keys, kept in an SQLite
/// file and mirrored in memory. Main thread only. No call throws or reports failure to the caller:
/// a missing key reads 0, and failed I/O is written to the log once and then carried past.
class SettingsStore {
 public:
  /// One stored value, for dumps and tools.
  struct Entry {
    enum Type { Int, Float };
    std::string key;
    Type type = Int;
    int intValue = 0;      ///< Meaningful when type is Int, else 0.
    float floatValue = 0;  ///< Meaningful when type is Float, else 0.
  };

  /// Opens (creating it and its missing parent directories, owner-only) the store at `file`. Only
  /// a file SQLite finds damaged (not a database, corrupt, failing its integrity check) or holding
  /// a foreign `settings` table is moved to `<file>.corrupt-<UTC stamp>` and replaced by a fresh
  /// one. A file that cannot be written or read right now (permissions, owner, locks, I/O errors,
  /// a full disk) is left exactly as it is: what can be read is read, and the store lives in
  /// memory for this run. A row whose type or value cannot be read is skipped with a warning and
  /// stays in the file until that key is written. Never returns null. `log` must outlive the
  /// store. Called once by the engine at start-up, and by tests and tools.
  static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file, Log& log);
  /// A store that never touches disk, for tests. `log` must outlive the store.
  static std::unique_ptr<SettingsStore> InMemory(Log& log);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// The int under `key`; 0 when the key is missing or holds a float. Memory only, no I/O.
  int GetInt(std::string_view key) const;
  /// The float under `key`; 0 when the key is missing or holds an int. Memory only, no I/O.
  float GetFloat(std::string_view key) const;

  /// Stores an int. Unchanged value: no I/O at all. Changed: committed before returning. A
  /// failed commit keeps the value in memory, logs one error line per kind of failure for the
  /// run, and is retried by the next commit that succeeds.
  void SetInt(std::string_view key, int value);
  /// Stores a float (bit-exact). Unchanged bits: no I/O at all. Changed: committed before
  /// returning.
  void SetFloat(std::string_view key, float value);

  /// Whether `key` holds a value of either type. For tests and tools; the game never asks.
  bool Has(std::string_view key) const;
  /// Every value, sorted by key (byte order). For dumps and tools.
  std::vector<Entry> Entries() const;
  /// Removes one key, on disk too. For tests and tools; the game never deletes.
  void DeleteKey(std::string_view key);
  /// Removes every key, on disk too. For tests and tools.
  void Clear();

  /// True when values go to a file; false for InMemory and for the fallback after a failed Open.
  bool IsPersistent() const { return m_db != nullptr; }

 private:
  struct Value {
    Entry::Type type = Entry::Int;
    int intValue = 0;
    float floatValue = 0;
    // Set while the value in memory differs from the file because its last write failed; such a
    // value is written again by the next Set even if unchanged, and its next failure is not logged.
    bool unsaved = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  // How an attempt to open the file ended: usable, not a valid store (move it aside), or not
  // usable right now for a reason that says nothing about the file (keep it, run in memory).
  enum class OpenResult { Ok, Invalid, Unavailable };
  // What one attempt to open the file found out.
  struct Attempt {
    std::string reason;                // why it failed, for the error line
    std::vector<std::string> badRows;  // one warning line each, logged once the open has settled
    bool valuesRead = false;           // every readable row is in memory
  };

  SettingsStore(Log& log, std::filesystem::path file);

  void OpenFile();
  OpenResult TryOpenFile(Attempt& attempt);
  OpenResult PrepareStatements(std::string& reason);
  OpenResult LoadValues(sqlite3* db, Attempt& attempt);
  // Reads the file through connections that never write; true when every row was read.
  bool ReadWhatCanBeRead(Attempt& attempt);
  void Set(std::string_view key, const Value& value);
  void Write(std::string_view key, Value& value);
  // Commits one value; returns the SQLite result code.
  int Save(std::string_view key, const Value& value);
  // Retries the values whose commits failed; stops at the first that fails again.
  void SaveUnsaved();
  void ReportWriteFailure(std::string_view key, int resultCode);
  // Runs a prepared statement to completion and resets it; returns the SQLite result code.
  int Run(sqlite3_stmt* statement);
  void CloseDatabase();

  Log& m_log;
  std::filesystem::path m_file;
  ValueMap m_values;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_upsert = nullptr;
  sqlite3_stmt* m_delete = nullptr;
  sqlite3_stmt* m_clear = nullptr;
  // Values in memory whose last commit failed.
  int m_unsavedCount = 0;
  // Primary SQLite result codes already reported by a failed commit this run.
  std::bitset<256> m_reportedFailures;
};

}  // namespace rb
