#include "platform/core/Engine.h"

#include "platform/animation/Animation.h"
#include "platform/ads/AdNetworks.h"
#include "platform/app/AppServices.h"
#include "platform/app/Config.h"
#include "platform/audio/Audio.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/http/Http.h"
#include "platform/input/TouchControls.h"
#include "platform/log/SpdlogSinks.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"
#include "platform/store/SettingsStore.h"

namespace rb {

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_random(m_options.seed) {
  for (LogSink* sink : m_options.sinks) m_log.AddSink(sink);
  if (m_options.consoleLog) {
    m_consoleSink = MakeConsoleSink();
    m_log.AddSink(m_consoleSink.get());
  }
  if (!m_options.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(m_options.dataDir, ec);
    m_fileSink = MakeRotatingFileSink(m_options.dataDir / "rescue-brawl.log");
    if (m_fileSink) m_log.AddSink(m_fileSink.get());
  }
  m_config = std::make_unique<Config>(m_options.assetsDir / "config" / "game.json",
                                      m_options.settings, m_log);
  m_routines = std::make_unique<Routines>(m_time, m_log);
  m_settings = m_options.dataDir.empty()
                   ? SettingsStore::InMemory(m_log)
                   : SettingsStore::Open(m_options.dataDir / "settings.db", m_log);
  m_http = std::make_unique<Http>(m_log);
  m_ads = std::make_unique<AdNetworks>(m_time, m_log, m_options.assetsDir / "config" / "ads.json");
  m_input = std::make_unique<TouchControls>();
  m_audio = std::make_unique<Audio>(m_time, m_log, m_options.assetsDir / "sounds");
  m_app = std::make_unique<HeadlessAppServices>(m_log);
  m_components = std::make_unique<ComponentRegistry>();
  RegisterEngineComponents(*m_components);
  m_assets = std::make_unique<Assets>(*this, m_options.assetsDir);
  m_scene = std::make_unique<Scene>(*this, "");
  m_scene->BringAllToLife();
  m_physics = static_cast<Physics*>(&AddSystem(std::make_unique<Physics>(*this)));
  auto animation = std::make_unique<Animation>(*this);
  m_animation = animation.get();
  AddSystem(std::move(animation));
  m_navigation = static_cast<Navigation*>(&AddSystem(std::make_unique<Navigation>(*this)));
}

Engine::~Engine() {
  // Every object, survivors too, gets its OnDisable and OnDestroy while the services exist.
  if (m_scene) {
    m_scene->Unload(true);
    m_scene.reset();
  }
  m_systems.clear();
  if (m_consoleSink) m_log.RemoveSink(m_consoleSink.get());
  if (m_fileSink) m_log.RemoveSink(m_fileSink.get());
}

void Engine::SetAppServices(std::unique_ptr<AppServices> app) { m_app = std::move(app); }

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  m_systems.push_back(std::move(system));
  return *m_systems.back();
}

void Engine::LoadScene(std::string name) { m_pendingScene = std::move(name); }

bool Engine::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> next = m_assets->BuildScene(name);
  if (!next) return false;
  ReplaceScene(std::move(next));
  return true;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
  auto survivors = m_scene->Unload();
  m_scene = std::move(next);
  m_scene->Adopt(std::move(survivors));
  m_sceneLoads++;
  m_scene->BringAllToLife();
  for (auto& s : m_systems) s->OnSceneLoaded(*m_scene);
}

void Engine::CarryOutSceneLoad() {
  std::string name = std::move(m_pendingScene);
  m_pendingScene.clear();
  LoadSceneNow(name);
}

void Engine::Step() { Step(m_options.frameDelta); }

void Engine::Step(double realDelta) {
  m_time.BeginFrame(realDelta);
  Scene& scene = *m_scene;
  scene.RunStarts();
  while (m_time.BeginFixedStep()) {
    scene.RunFixedUpdate();
    for (auto& s : m_systems) s->FixedStep(scene, m_time.FixedDeltaTime());
    for (auto& s : m_systems) s->AfterFixedStep(scene);
    m_time.EndFixedStep();
  }
  m_input->Publish();
  scene.RunUpdate();
  m_http->Poll();
  m_ads->Poll();
  m_routines->ResumeUpdate();
  for (auto& s : m_systems) s->AfterUpdate(scene, m_time.DeltaTime());
  for (auto& s : m_systems) s->Animate(scene, m_time.DeltaTime());
  scene.RunLateUpdate();
  for (auto& s : m_systems) s->Draw(scene);
  m_routines->ResumeEndOfFrame();
  scene.ProcessDestroys();
  if (!m_pendingScene.empty()) CarryOutSceneLoad();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !m_quitRequested; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  const double end = m_time.RealtimeSinceStartup() + seconds - 1e-9;
  while (m_time.RealtimeSinceStartup() < end && !m_quitRequested) Step();
}

}  // namespace rb
