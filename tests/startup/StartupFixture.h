#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/ads/AdNetworks.h"
#include "support/EngineFixture.h"
#include "support/GameStatics.h"
#include "support/ScriptedAdNetworks.h"

namespace rb::test {

/// An engine over a copy of the game's assets in which the scenes the start-up screens load
/// ("Menu", the levels) are empty stand-ins, so a test sees which scene was reached and
/// nothing else runs. Also offers tiny scenes holding one splash component or the ad service.
class StartupFixture : public EngineTest {
 protected:
  StartupFixture() {
    ResetGameStatics();
    namespace fs = std::filesystem;
    const fs::path real = RB_DEFAULT_ASSETS_DIR;
    m_assets = tempDir() / "assets";
    fs::create_directories(m_assets / "scenes");
    for (const char* dir : {"animators", "config", "materials", "models", "prefabs", "sounds", "sprites", "textures"})
      if (fs::exists(real / dir)) fs::create_directory_symlink(real / dir, m_assets / dir);
    for (const char* scene : {"Splash", "Loading", "Fixture"})
      fs::create_symlink(real / "scenes" / (std::string(scene) + ".json"),
                         m_assets / "scenes" / (std::string(scene) + ".json"));
    for (const char* empty : {"Menu", "1", "2", "3", "4", "5"}) WriteScene(empty, "[]");
    WriteScene("LogoOnly", R"([{"name": "Splash", "components": [{"type": "Logo"}]}])");
    WriteScene("LogoLoadOnly", R"([{"name": "Splash", "components": [{"type": "LogoLoad"}]}])");
    WriteScene("Boot", R"([{"name": "AdService", "components": [{"type": "ADSControl"}]}])");
    ResetWithSeed(0);
  }
  ~StartupFixture() override {
    ShutDown();
    ResetGameStatics();
  }

  /// A fresh engine over the stand-in assets, drawing from `seed`, with scripted ad networks.
  void ResetWithSeed(std::uint64_t seed) {
    ResetGameStatics();
    EngineOptions o;
    o.assetsDir = m_assets;
    o.seed = seed;
    Reset(o);
    RegisterGameComponents(engine().components());
    placement = InstallScriptedAdNetworks(engine()).first;
  }

  /// Starts the run in the scene that holds the ad service (as the splash does), then
  /// enters `scene` the way a scene change does.
  void BootInto(const std::string& scene) {
    ASSERT_TRUE(engine().LoadSceneNow("Boot"));
    Frames(1);
    engine().LoadScene(scene);
    Frames(1);
    ASSERT_EQ(this->scene().name(), scene);
  }

  ScriptedPlacementAdNetwork* placement = nullptr;

 private:
  void WriteScene(const std::string& name, const std::string& objects) {
    std::ofstream(m_assets / "scenes" / (name + ".json")) << R"({"objects": )" << objects << "}";
  }

  std::filesystem::path m_assets;
};

}  // namespace rb::test
