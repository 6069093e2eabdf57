#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/ScenarioScript.h"
#include "menu/MenuFixture.h"
#include "platform/log/Log.h"
#include "platform/store/FailingVfs.h"
#include "platform/store/SettingsStore.h"
#include "support/LogChecks.h"
#include "support/StoreSeeding.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// The game's menu played over a data folder whose disk fills or turns read-only.
class StorePlayTest : public test::MenuFixture {
 protected:
  ~StorePlayTest() override { ShutDown(); }

  // A new run of the game over the same data folder, in the menu; its lines from the very
  // start are kept. The first run starts as a player with money who has opened the menu before.
  void Launch() {
    ShutDown();
    test::ResetGameStatics();
    m_lines.Clear();
    EngineOptions options;
    options.sinks = {&m_lines};
    Reset(std::move(options), true);
    LoadMenu([&](SettingsStore& store) {
      if (m_launched) return;
      test::SeedFirstRun(store);
      store.SetFloat("Music", 0.5f);
      store.SetInt("AllMoney", 3500);
    });
    m_launched = true;
  }
  fs::path DataDir() const { return tempDir() / "data"; }
  int Errors() const { return test::ErrorCount(m_lines); }
  bool NothingSetAside() const {
    for (const auto& item : fs::directory_iterator(DataDir()))
      if (item.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
  }
  void Play(const std::string& text) {
    std::string error;
    auto script = ScenarioScript::Parse(text, "play", error);
    ASSERT_TRUE(script) << error;
    std::ostringstream out, err;
    EXPECT_EQ(script->Run(engine(), logLines(), out, err), 0) << err.str();
  }

  CaptureSink m_lines;
  bool m_launched = false;
  // Outlives the engine, whose store keeps its connection to the end.
  test::FailingVfs m_vfs;
};

// Settings dragged over frames, then a purchase: the writes a player makes in the menu.
constexpr const char* kShopping = R"(click Canvas/MainWindow/SettingsButton
slider Canvas/SettingsWindow/MusicSlider 0.3
frames 1
slider Canvas/SettingsWindow/MusicSlider 0.2
frames 1
slider Canvas/SettingsWindow/MusicSlider 0.1
frames 1
click Canvas/SettingsWindow/JoystickButton
click Canvas/SettingsWindow/CloseButton
click Canvas/MainWindow/WeaponShopButton
click Canvas/WeaponShopWindow/Axe/NotOwnedMark/BuyButton
expect-key AxeBought 1
expect-key WeaponType 1
expect-key AllMoney 2500
expect-key Music 0.1
expect-active Canvas/WeaponShopWindow/Axe/EquippedMark true
)";

TEST_F(StorePlayTest, FullDiskInTheShopCostsOneLineAndTheNextSaveCatchesUp) {
  Launch();
  m_vfs.FailWrites(SQLITE_FULL);
  Play(kShopping);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(m_lines.Contains("full"));

  m_vfs.FailWrites(SQLITE_OK);
  Play("click Canvas/WeaponShopWindow/Bat/EquipButton\nexpect-key WeaponType 0\n");
  EXPECT_EQ(Errors(), 1);

  Launch();
  Play(
      "expect-key AxeBought 1\nexpect-key WeaponType 0\nexpect-key Music 0.1\n"
      "expect-key ControlType 1\nexpect-key MaxPlayerHP 150.0\n");
  EXPECT_TRUE(engine().settings().IsPersistent());
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(NothingSetAside());
}

TEST_F(StorePlayTest, QuittingOnAFullDiskLosesOnlyTheUnsavedChanges) {
  Launch();
  m_vfs.FailWrites(SQLITE_FULL);
  Play(kShopping);
  ShutDown();

  m_vfs.FailWrites(SQLITE_OK);
  Launch();
  Play(
      "expect-key AllMoney 3500\nexpect-key AxeBought 0\nexpect-key Music 0.5\n"
      "expect-key First 1\n");
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(NothingSetAside());
}

TEST_F(StorePlayTest, ReadOnlyDataFolderPlaysOnFromTheSavedValues) {
  Launch();
  ShutDown();
  const fs::path dir = DataDir();
  ::chmod(dir.c_str(), 0500);
  struct Restore {
    const fs::path& dir;
    ~Restore() { ::chmod(dir.c_str(), 0700); }
  } restore{dir};
  if (::access(dir.c_str(), W_OK) == 0)
    GTEST_SKIP() << "folder modes do not stop this user (root?) from writing to " << dir;

  Launch();
  EXPECT_FALSE(engine().settings().IsPersistent());
  Play("expect-key AllMoney 3500\nexpect-key Music 0.5\n");
  Play(kShopping);
  EXPECT_EQ(Errors(), 1);
  ShutDown();

  ::chmod(dir.c_str(), 0700);
  Launch();
  Play("expect-key AllMoney 3500\nexpect-key AxeBought 0\nexpect-key Music 0.5\n");
  EXPECT_EQ(Errors(), 0);
  EXPECT_TRUE(NothingSetAside());
}

}  // namespace
}  // namespace rb
