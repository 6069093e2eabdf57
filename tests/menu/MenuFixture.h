#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "ads/ADSControl.h"
#include "app/App.h"
#include "menu/MainMenuScript.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Assets.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/SavedKeys.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/ScriptedAdNetworks.h"

namespace rb::test {

/// The game's menu scene with scripted advert networks, reached from the splash scene so that
/// the ad service is alive, and a code-built "Loading" scene to see the level buttons arrive.
class MenuFixture : public EngineTest {
 protected:
  MenuFixture() { ResetGameStatics(); }
  ~MenuFixture() override {
    ShutDown();
    ResetGameStatics();
  }

  /// Applies `prepare` to the store, then loads the menu and runs one frame.
  template <class Prepare>
  void LoadMenu(Prepare prepare) {
    RegisterGameComponents(engine().components());
    engine().assets().RegisterScene("Loading", [](Scene&) {});
    std::tie(placement, unit) = InstallScriptedAdNetworks(engine());
    ASSERT_TRUE(engine().LoadSceneNow("Splash"));
    Frames(1);
    ASSERT_NE(ADSControl::instance, nullptr);
    prepare(engine().settings());
    placement->ClearCalls();
    unit->ClearCalls();
    ASSERT_TRUE(engine().LoadSceneNow("Menu"));
    Frames(1);
  }
  void LoadMenu() {
    LoadMenu([](SettingsStore&) {});
  }

  MainMenuScript& Menu() { return *scene().FindByPath("Canvas")->GetComponent<MainMenuScript>(); }
  SettingsStore& Store() { return engine().settings(); }
  static bool Marked(Button* b) { return b->transform().GetChild(0)->gameObject().activeSelf(); }

  ScriptedPlacementAdNetwork* placement = nullptr;
  ScriptedUnitAdNetwork* unit = nullptr;
};

}  // namespace rb::test
