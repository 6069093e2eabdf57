/*
 * Starts the engine and the log sink under different umasks and reads back the modes of what they
 * create. New folders must be 0700 and new files 0600, whatever the umask, while a folder that
 * already exists keeps its mode. The engine or sink lives in an inner block, so the final modes
 * are read after it has closed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/engine/StandardEngine.h"
#include "platform/log/SpdlogSinks.h"
#include "platform/store/SettingsStore.h"
#include "support/FileMode.h"
#include "support/TempDir.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

using test::Mode;

// Sets the process umask for one scope.
class Umask {
 public:
  // The umask belongs to the whole process, so it has to be put back. The call that sets it
  // returns the previous one.
  explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
  ~Umask() { ::umask(m_previous); }

 private:
  mode_t m_previous;
};

TEST(OwnerOnlyFilesTest, DataFolderStoreAndLogAreOwnerOnlyWhateverTheUmask) {
  // Permissive, usual, and strict enough to take the owner's own write bit away.
  for (mode_t mask : {0000, 0022, 0277}) {
    SCOPED_TRACE(mask);
    test::TempDir temp;
    const fs::path data = temp.path() / "share" / "rescue-brawl";
    {
      // Set after TempDir has made its folder. With 0277 a mode of 0700 asked for at creation
      // would come out as 0500, and 0600 as 0400.
      Umask umask(mask);
      EngineOptions options;
      options.dataDir = data;
      StandardEngine engine(options);
      engine.settings().SetInt("AllMoney", 1);
      engine.log().Info("a line for the log file");
    }
    EXPECT_EQ(Mode(data.parent_path()), 0700u);
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data / "rescue-brawl.log"), 0600u);
    EXPECT_EQ(Mode(data / "settings.db"), 0600u);
  }
}

TEST(OwnerOnlyFilesTest, ExistingFolderKeepsTheModeItsOwnerChose) {
  test::TempDir temp;
  const fs::path data = temp.path() / "shared";
  fs::create_directory(data);
  ::chmod(data.c_str(), 0750);
  {
    EngineOptions options;
    options.dataDir = data;
    StandardEngine engine(options);
    engine.settings().SetInt("AllMoney", 1);
  }
  EXPECT_EQ(Mode(data), 0750u);
  EXPECT_EQ(Mode(data / "settings.db"), 0600u);
}

TEST(OwnerOnlyFilesTest, RotatedLogFilesAreOwnerOnly) {
  test::TempDir temp;
  const fs::path file = temp.path() / "rescue-brawl.log";
  {
    Umask umask(0);
    // An older build's log, readable by everyone.
    { auto sink = MakeRotatingFileSink(file); }
    ::chmod(file.c_str(), 0644);
    auto sink = MakeRotatingFileSink(file);
    ASSERT_NE(sink, nullptr);
    // Opening an existing log with mode 0644 has to tighten it, not only creating a new one.
    EXPECT_EQ(Mode(file), 0600u);
    const std::string line(1000, 'x');
    // 1200 lines of at least 1000 characters exceed 1,048,576 bytes once but not twice, so there
    // is one rotated file.
    for (int i = 0; i < 1200; ++i) sink->Write(LogLevel::Info, line);  // past one 1 MiB rotation
  }
  const fs::path rotated = temp.path() / "rescue-brawl.1.log";
  ASSERT_TRUE(fs::exists(rotated));
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(Mode(rotated), 0600u);
}

}  // namespace
}  // namespace rb
