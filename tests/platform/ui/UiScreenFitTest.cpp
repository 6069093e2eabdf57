#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/Assets.h"
#include "platform/ui/UiLayout.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"

namespace rb::test {
namespace {

struct ScreenCase {
  const char* what;
  UiScreen screen;
};

// The sizes a player's window or phone may have: the smallest window we support, common
// monitors and phones, both ends of the aspect range, and a phone with notch insets.
const std::vector<ScreenCase> kScreens = {
    {"800x450", {800, 450}},           {"1920x1080", {1920, 1080}},
    {"2400x1080 phone", {2400, 1080}}, {"2400x1080 notched", {2400, 1080, {120, 0, 120, 40}}},
    {"2560x1080 21:9", {2560, 1080}},  {"1024x768 4:3", {1024, 768}},
    {"1600x1200 4:3", {1600, 1200}},   {"3840x2160 4K", {3840, 2160}},
};

// The game's screens with every object switched on at once (each window, panel and mark),
// built dormant so no game code runs: all that matters here is where each rect lands.
class UiScreenFitTest : public EngineTest {
 protected:
  UiScreenFitTest() {
    ResetGameStatics();
    RegisterGameComponents(engine().components());
    engine().assets().RegisterScene("LevelCanvasOnly", [this](Scene& s) {
      std::string error;
      const Prefab* canvas = engine().assets().GetPrefab("LevelCanvas", error);
      ASSERT_NE(canvas, nullptr) << error;
      s.Instantiate(*canvas, Vec3(0), IdentityQuat());
    });
  }
  ~UiScreenFitTest() override {
    m_scene.reset();
    ShutDown();
    ResetGameStatics();
  }

  Scene* BuildAllShown(const std::string& name) {
    m_scene = engine().assets().BuildScene(name);
    if (!m_scene) return nullptr;
    for (const auto& o : m_scene->Objects()) o->SetActive(true);
    return m_scene.get();
  }

  // Every drawn or pressable rect that leaves the screen's safe area, one line each. A
  // backdrop that covers the whole area may bleed past it: nothing of it is lost.
  static std::string Outside(Scene& scene, const UiScreen& screen) {
    UiLayout layout;
    layout.SetScreen(screen);
    layout.Compute(scene);
    const UiRect safe = screen.SafeRect();
    constexpr float kSlack = 0.5f;  // rounding of fractional pixels
    std::ostringstream out;
    for (const UiElement& e : layout.elements()) {
      if (!e.image && !e.text && !e.button && !e.toggle && !e.slider && !e.control) continue;
      const UiRect& r = e.rect;
      const bool backdrop = r.x <= safe.x && r.y <= safe.y && r.Right() >= safe.Right() &&
                            r.Bottom() >= safe.Bottom();
      if (backdrop) continue;
      if (r.x < safe.x - kSlack || r.y < safe.y - kSlack || r.Right() > safe.Right() + kSlack ||
          r.Bottom() > safe.Bottom() + kSlack)
        out << "  " << e.object->Path() << " at {" << r.x << ", " << r.y << ", " << r.width << " x "
            << r.height << "}\n";
    }
    return out.str();
  }

  std::unique_ptr<Scene> m_scene;
};

TEST_F(UiScreenFitTest, EveryMenuRectStaysOnScreenAtEverySize) {
  Scene* menu = BuildAllShown("Menu");
  ASSERT_NE(menu, nullptr) << logLines().Lines().back().text;
  for (const ScreenCase& c : kScreens)
    EXPECT_EQ(Outside(*menu, c.screen), "") << c.what << ": these leave the screen";
}

TEST_F(UiScreenFitTest, EveryLevelCanvasRectStaysOnScreenAtEverySize) {
  Scene* level = BuildAllShown("LevelCanvasOnly");
  ASSERT_NE(level, nullptr) << logLines().Lines().back().text;
  for (const ScreenCase& c : kScreens)
    EXPECT_EQ(Outside(*level, c.screen), "") << c.what << ": these leave the screen";
}

}  // namespace
}  // namespace rb::test
