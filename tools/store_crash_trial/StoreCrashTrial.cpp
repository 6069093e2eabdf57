// Crash trials of the settings store: a child process writes through the game's own store and
// acknowledges each committed value on a pipe; the parent kills it with SIGKILL at a seeded
// random moment, reopens the store and checks that every acknowledged value (or the one write
// that was in flight) survived, and that the store opened cleanly. Exit status 0 when every
// trial passed.
//
//   rb_store_crash_trial [--trials N] [--seed S] [--max-delay-us U] [--dir DIR]
//
// Without --dir the trials run in a fresh temporary folder that is removed afterwards.

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

struct TrialKey {
  std::string name;
  bool isFloat;
};

// The game's own keys and some awkward ones: non-ASCII, quotes, SQL, a long name.
const std::vector<TrialKey>& Keys() {
  static const std::vector<TrialKey> keys = {
      {"AllMoney", false},
      {"Music", true},
      {"CompletedLevels", false},
      {"MaxPlayerHP", true},
      {"Sensitivity", true},
      {"Ключ «уровень» 5", false},
      {"O'Brien \"quoted\"; DROP TABLE settings; --", true},
      {std::string(300, 'k') + "-long", false},
  };
  return keys;
}

// A key's value is a count of its writes; floats carry it in quarters so that they have a
// fraction and stay exact.
int Count(const SettingsStore& store, const TrialKey& key) {
  return key.isFloat ? static_cast<int>(store.GetFloat(key.name) * 4.0f) : store.GetInt(key.name);
}

void Write(SettingsStore& store, const TrialKey& key, int count) {
  if (key.isFloat) {
    store.SetFloat(key.name, static_cast<float>(count) * 0.25f);
  } else {
    store.SetInt(key.name, count);
  }
}

// What the writer does at one step: which key, and whether it writes the same value again.
struct Step {
  std::size_t key;
  bool repeat;
};

Step StepAt(std::mt19937_64& random) {
  const std::uint64_t r = random();
  return {static_cast<std::size_t>(r % Keys().size()), (r >> 32) % 8 == 0};
}

std::mt19937_64 TrialRandom(std::uint64_t seed, int trial) {
  std::seed_seq sequence{seed, static_cast<std::uint64_t>(trial), std::uint64_t{0x5e771}};
  return std::mt19937_64(sequence);
}

constexpr std::uint32_t kLoggedLine = 0xffffffffu;

// Forwards the writer's log lines to standard error and marks each on the pipe: a store that
// writes cleanly logs nothing.
class MarkingSink : public LogSink {
 public:
  explicit MarkingSink(int fd) : m_fd(fd) {}
  void Write(LogLevel level, std::string_view text) override {
    std::fprintf(stderr, "writer [%s] %.*s\n", std::string(LevelName(level)).c_str(),
                 static_cast<int>(text.size()), text.data());
    const std::uint32_t mark = kLoggedLine;
    [[maybe_unused]] auto n = ::write(m_fd, &mark, sizeof mark);
  }

 private:
  int m_fd;
};

[[noreturn]] void RunWriter(const fs::path& file, std::uint64_t seed, int trial, int fd) {
  Log log;
  MarkingSink sink(fd);
  log.AddSink(&sink);
  auto store = SettingsStore::Open(file, log);
  std::vector<int> counts;
  for (const TrialKey& key : Keys()) counts.push_back(Count(*store, key));
  std::mt19937_64 random = TrialRandom(seed, trial);
  for (std::uint32_t i = 0; i < 10'000'000; ++i) {
    const Step step = StepAt(random);
    if (!step.repeat) ++counts[step.key];
    Write(*store, Keys()[step.key], counts[step.key]);
    // Acknowledged only once the store has returned, that is, once the value is committed.
    if (::write(fd, &i, sizeof i) != sizeof i) _exit(3);
  }
  _exit(0);
}

struct Totals {
  int trials = 0;
  long long acknowledged = 0;
  int lost = 0;
  int unexpected = 0;
  int setAside = 0;
  int loggedLines = 0;
};

int AsideFiles(const fs::path& dir) {
  int n = 0;
  std::error_code ec;
  for (const auto& item : fs::directory_iterator(dir, ec))
    n += item.path().filename().string().find(".corrupt-") != std::string::npos;
  return n;
}

// One trial; `counts` holds the values the store had before it and is updated to those after.
bool RunTrial(const fs::path& dir, std::uint64_t seed, int trial, int maxDelayUs,
              std::vector<int>& counts, Totals& totals) {
  const fs::path file = dir / "settings.db";
  int fds[2];
  if (::pipe(fds) != 0) {
    std::perror("pipe");
    return false;
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    RunWriter(file, seed, trial, fds[1]);
  }
  ::close(fds[1]);

  std::mt19937_64 timing(seed * 1000003u + static_cast<std::uint64_t>(trial));
  const auto delay =
      std::chrono::microseconds(timing() % static_cast<std::uint64_t>(maxDelayUs + 1));
  long long lastAck = -1;
  int childLines = 0;
  std::array<unsigned char, 4096> buffer;
  std::size_t pending = 0;  // bytes of an acknowledgement split across reads
  std::uint32_t partial = 0;
  auto consume = [&](ssize_t n) {
    for (ssize_t i = 0; i < n; ++i) {
      reinterpret_cast<unsigned char*>(&partial)[pending++] = buffer[static_cast<std::size_t>(i)];
      if (pending < sizeof partial) continue;
      pending = 0;
      if (partial == kLoggedLine) {
        ++childLines;
      } else {
        lastAck = partial;
      }
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
      const ssize_t n = ::read(fds[0], buffer.data(), buffer.size());
      if (n <= 0) break;
      consume(n);
    } else if (left.count() == 0) {
      break;
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Acknowledgements already in the pipe were sent before the kill: they count.
  for (ssize_t n; (n = ::read(fds[0], buffer.data(), buffer.size())) > 0;) consume(n);
  ::close(fds[0]);

  // What the store must hold: every acknowledged step applied, and perhaps the one after it.
  std::mt19937_64 random = TrialRandom(seed, trial);
  std::vector<int> expected = counts;
  for (long long i = 0; i <= lastAck; ++i) {
    const Step step = StepAt(random);
    if (!step.repeat) ++expected[step.key];
  }
  const Step inFlight = StepAt(random);

  Log log;
  CaptureSink lines;
  log.AddSink(&lines);
  const int asideBefore = AsideFiles(dir);
  auto store = SettingsStore::Open(file, log);
  bool ok = true;
  const int aside = AsideFiles(dir) - asideBefore;
  if (aside > 0 || !store->IsPersistent()) {
    totals.setAside += aside > 0 ? aside : 1;
    ok = false;
  }
  const int logged = static_cast<int>(lines.Lines().size()) + childLines;
  if (logged > 0) {
    totals.loggedLines += logged;
    for (const auto& line : lines.Lines())
      std::fprintf(stderr, "trial %d: reopen [%s] %s\n", trial,
                   std::string(LevelName(line.level)).c_str(), line.text.c_str());
    ok = false;
  }
  for (std::size_t k = 0; k < Keys().size(); ++k) {
    const int found = Count(*store, Keys()[k]);
    const bool inFlightHere = !inFlight.repeat && inFlight.key == k;
    if (found == expected[k] || (inFlightHere && found == expected[k] + 1)) {
      counts[k] = found;
      continue;
    }
    ok = false;
    if (found < expected[k]) {
      ++totals.lost;
    } else {
      ++totals.unexpected;
    }
    std::fprintf(stderr, "trial %d: key %zu holds %d, expected %d%s\n", trial, k, found,
                 expected[k], inFlightHere ? " or one more" : "");
    counts[k] = found;
  }
  ++totals.trials;
  totals.acknowledged += lastAck + 1;
  return ok;
}

int Main(int argc, char** argv) {
  int trials = 30;
  std::uint64_t seed = 1;
  int maxDelayUs = 40000;
  fs::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--trials" && value) {
      trials = std::atoi(value);
    } else if (arg == "--seed" && value) {
      seed = std::strtoull(value, nullptr, 10);
    } else if (arg == "--max-delay-us" && value) {
      maxDelayUs = std::atoi(value);
    } else if (arg == "--dir" && value) {
      dir = value;
    } else {
      std::fprintf(stderr, "usage: %s [--trials N] [--seed S] [--max-delay-us U] [--dir DIR]\n",
                   argv[0]);
      return 2;
    }
    ++i;
  }
  const bool temporary = dir.empty();
  if (temporary) {
    std::string pattern = (fs::temp_directory_path() / "rb-crash-trial-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      return 2;
    }
    dir = pattern;
  }
  fs::create_directories(dir);

  const auto start = std::chrono::steady_clock::now();
  Totals totals;
  std::vector<int> counts(Keys().size(), 0);
  {
    Log log;
    auto store = SettingsStore::Open(dir / "settings.db", log);
    for (std::size_t k = 0; k < Keys().size(); ++k) counts[k] = Count(*store, Keys()[k]);
  }
  int failed = 0;
  for (int trial = 0; trial < trials; ++trial)
    failed += !RunTrial(dir, seed, trial, maxDelayUs, counts, totals);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "store crash trials: %d trials (seed %llu), %lld acknowledged writes, %d lost values, %d "
      "unexpected values, %d stores set aside, %d log lines, %d failed trials, %.1f s\n",
      totals.trials, static_cast<unsigned long long>(seed), totals.acknowledged, totals.lost,
      totals.unexpected, totals.setAside, totals.loggedLines, failed, seconds);
  if (temporary) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace rb

int main(int argc, char** argv) { return rb::Main(argc, argv); }
