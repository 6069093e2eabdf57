/*
 * Times the settings store against a real file: rewriting a value it already holds, writing one
 * that changes, and opening a filled store. Each benchmark makes its own BenchStore, seeds it
 * before the timed loop and leaves the clean-up to its destructor.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// A file-backed store in its own temporary directory, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (fs::temp_directory_path() / "rb-store-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, hence the mutable buffer; if it fails, m_dir stays empty
    // and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) m_dir = pattern;
    store = SettingsStore::Open(m_dir / "settings.db", m_log);
  }
  ~BenchStore() {
    // Closes the store while its directory and m_log still exist; left to member destruction, it
    // would go after both.
    store.reset();
    std::error_code ec;
    if (!m_dir.empty()) fs::remove_all(m_dir, ec);
  }

  std::unique_ptr<SettingsStore> store;
  fs::path file() const { return m_dir / "settings.db"; }

 private:
  fs::path m_dir;
  Log m_log;
};

void BM_StoreWriteUnchanged(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store->IsPersistent()) state.SkipWithError("could not open a store file");
  for (int i = 0; i < 30; ++i) bench.store->SetInt("Key" + std::to_string(i), i);
  bench.store->SetInt("AllMoney", 5350);
  for (auto _ : state) {
    bench.store->SetInt("AllMoney", 5350);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_StoreWriteUnchanged);

void BM_StoreWriteChanged(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store->IsPersistent()) state.SkipWithError("could not open a store file");
  for (int i = 0; i < 30; ++i) bench.store->SetInt("Key" + std::to_string(i), i);
  int value = 0;
  for (auto _ : state) {
    // Alternates 1, 0, 1, so no write repeats the value before it.
    value ^= 1;
    bench.store->SetInt("AllMoney", value);
  }
}
BENCHMARK(BM_StoreWriteChanged);

// Start-up: the integrity check, the load of every row and the journal set-up, over a store
// holding the game's keys.
void BM_StoreOpen(benchmark::State& state) {
  BenchStore bench;
  if (!bench.store->IsPersistent()) state.SkipWithError("could not open a store file");
  for (int i = 0; i < 16; ++i) bench.store->SetInt("Key" + std::to_string(i), i);
  const fs::path file = bench.file();
  Log log;
  for (auto _ : state) {
    // Destroyed at the end of each pass, so closing is timed too; bench's own store stays open on
    // the same file throughout.
    auto store = SettingsStore::Open(file, log);
    benchmark::DoNotOptimize(store->GetInt("Key7"));
  }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
