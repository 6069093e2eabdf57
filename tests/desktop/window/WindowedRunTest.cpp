/*
 * Runs the whole program through RunApp and judges it by exit code, error text and the picture it
 * leaves. Options gives each test a small window and a data folder of its own, and Run leaves the
 * texts of the latest run in out and err. The screenshot tests skip when no window can be opened,
 * while the last test causes that very failure through the environment. ScopedEnv undoes those
 * changes, so later tests meet the environment they would have had.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "desktop/ui/SpriteImage.h"
#include "desktop/window/TestWindow.h"
#include "support/TempDir.h"

namespace rb {
namespace {

// Width and height from a PNG's header chunk (big-endian, after the 8-byte signature).
bool PngSize(const std::filesystem::path& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  // The signature takes bytes 0 to 7 and the header chunk's length and type bytes 8 to 15, so
  // width starts at 16, height at 20, and 24 bytes are enough. A shorter file fails the read and
  // leaves width and height untouched.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return false;
  auto be = [&](int at) {
    // Each byte is shifted to its place: 0, 0, 1, 64 gives 1 << 8 | 64 = 320.
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  width = be(16);
  height = be(20);
  return true;
}

// The program's own runs, through RunApp as main() calls it.
class WindowedRunTest : public ::testing::Test {
 protected:
  AppOptions Options() {
    AppOptions o;
    o.dataDir = m_temp.path() / "data";
    o.windowWidth = 320;
    o.windowHeight = 180;
    return o;
  }
  int Run(const AppOptions& o) {
    out.str("");
    // Both streams are emptied first, so the text a test searches comes from this run alone, even
    // when one test calls Run twice.
    err.str("");
    return RunApp(o, out, err);
  }
  test::TempDir m_temp;
  std::ostringstream out, err;
};

TEST_F(WindowedRunTest, AScreenshotAfterTheLastFrameIsAPngOfTheWindowsSize) {
  AppOptions o = Options();
  o.frames = 3;
  o.screenshot = m_temp.path() / "shot.png";
  const int code = Run(o);
  // Code 1 alone could be any failure. Only together with this text does it mean there is no
  // window to be had, which skips the test; other errors go on to fail the assertion.
  if (code == 1 && err.str().find("cannot open the game window: no") != std::string::npos)
    RB_SKIP_WITHOUT_WINDOW(err.str());
  ASSERT_EQ(code, 0) << err.str();
  int width = 0, height = 0;
  ASSERT_TRUE(PngSize(o.screenshot, width, height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 180);

  o.screenshot = m_temp.path() / "no-such-folder" / "shot.png";
  EXPECT_EQ(Run(o), 1);
  EXPECT_NE(err.str().find("no-such-folder/shot.png: cannot be written"), std::string::npos)
      << err.str();
}

// Every screen of the game can be shot: the picture is the window's size and shows something
// (many colours, so neither an empty clear nor a single panel).
TEST_F(WindowedRunTest, EveryScreenCanBeShot) {
  for (const char* scene : {"Splash", "Menu", "Loading", "1", "Fixture"}) {
    AppOptions o = Options();
    o.scene = scene;
    o.frames = 4;
    o.screenshot = m_temp.path() / (std::string(scene) + ".png");
    const int code = Run(o);
    if (code == 1 && err.str().find("cannot open the game window: no") != std::string::npos)
      RB_SKIP_WITHOUT_WINDOW(err.str());
    ASSERT_EQ(code, 0) << scene << ": " << err.str();
    SpriteImage shot;
    std::string why;
    ASSERT_TRUE(DecodeSpriteImage(o.screenshot, shot, why)) << why;
    EXPECT_EQ(shot.width, 320) << scene;
    EXPECT_EQ(shot.height, 180) << scene;
    std::vector<std::uint32_t> colours;
    // Takes every seventh pixel: 28 bytes a step gives 8229 samples from the 57600 pixels of a 320
    // by 180 picture. The i + 3 bound keeps a whole pixel inside the buffer.
    for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4 * 7)
      colours.push_back(shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2]);
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(colours.size(), 20u) << scene << " looks empty";
  }
}

// Sets environment variables for its lifetime (null unsets one), then puts them back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before the change, because getenv's pointer may not
    // survive setenv.
    m_saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() {
    // Goes backwards so that a name set twice ends with the value saved first, the one from before
    // this object.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
      it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(WindowedRunTest, WithoutADisplayOneLineNamesTheCauseAndTheWaysOn) {
  // SDL picks its video driver when video is initialised, so changing the variables afterwards
  // would prove nothing.
  if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video is already up in this process";
  struct Case {
    const char* what;
    const char* driver;  // SDL_VIDEODRIVER
    bool display;        // DISPLAY and WAYLAND_DISPLAY left as they are
  } cases[] = {{"a video driver that does not exist", "no-such-driver", true},
               {"no X11 or Wayland display", nullptr, false}};
  for (const Case& c : cases) {
    int code = 0;
    {
      // The inner block puts the environment back before the expectations run.
      ScopedEnv env;
      env.Set("SDL_VIDEODRIVER", c.driver);
      if (!c.display) {
        env.Set("DISPLAY", nullptr);
        env.Set("WAYLAND_DISPLAY", nullptr);
      }
      code = Run(Options());
    }
    EXPECT_EQ(code, 1) << c.what;
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("cannot open the game window: no display (", 0), 0u)
        << c.what << ": " << line;
    EXPECT_NE(line.find("--headless"), std::string::npos) << line;
    EXPECT_NE(line.find("xvfb-run -a"), std::string::npos) << line;
    // The first line break must also be the last character, which makes the message exactly one
    // line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
  }
}

}  // namespace
}  // namespace rb
