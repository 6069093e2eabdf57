/*
 * Owns the services, systems and current scene, and runs them through a fixed frame order. Modules
 * add services and systems as slots, and Step calls the systems' phases in between the scene's own
 * passes. A scene asked for through LoadScene waits in m_pendingScene until the frame's destroys
 * are done, while LoadSceneNow swaps at once. Teardown takes the scene first, then the slots, then
 * the log sinks.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/OwnerOnly.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSettingsSchema.h"
#include "platform/log/SpdlogSinks.h"
#include "platform/routine/Routines.h"
#include "platform/scene/Assets.h"

namespace rb {

namespace {

// The data folder holds the player's progress and log.
void CreateDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  CreateOwnerOnlyFolders(dir, ec);
  // A failure is reported once, by the settings store, which names the file it cannot create.
}

}  // namespace

Engine::Engine(EngineOptions options) : m_options(std::move(options)), m_random(m_options.seed) {
  for (LogSink* sink : m_options.sinks) m_log.AddSink(sink);
  if (m_options.consoleLog) {
    m_consoleSink = MakeConsoleSink();
    m_log.AddSink(m_consoleSink.get());
  }
  if (!m_options.dataDir.empty()) {
    CreateDataFolder(m_options.dataDir);
    m_fileSink = MakeRotatingFileSink(m_options.dataDir / "rescue-brawl.log");
    if (m_fileSink) m_log.AddSink(m_fileSink.get());
  }
  m_routines = std::make_unique<Routines>(m_time, m_log);
  m_components = std::make_unique<ComponentRegistry>();
  m_sceneSettings = std::make_unique<SceneSettingsSchema>();
  m_assets = std::make_unique<Assets>(*this, m_options.assetsDir);
  // An empty scene stands in from the start, so there is a current scene before the first load.
  m_scene = std::make_unique<Scene>(*this, "");
  m_scene->BringAllToLife();
}

Engine::~Engine() {
  // Every object, survivors too, gets its OnDisable and OnDestroy while the services exist.
  if (m_scene) {
    m_scene->Unload(true);
    m_scene.reset();
  }
  m_systems.clear();
  // Newest slots go first, so a service can still use those installed before it while it is
  // destroyed. Each slot leaves the list before its destroy call, so a lookup no longer finds it.
  while (!m_slots.empty()) {
    Slot slot = m_slots.back();
    m_slots.pop_back();
    slot.destroy(slot.service ? slot.service : slot.system);
  }
  // The sinks are detached last, so messages logged during teardown still reach them.
  if (m_consoleSink) m_log.RemoveSink(m_consoleSink.get());
  if (m_fileSink) m_log.RemoveSink(m_fileSink.get());
}

void Engine::AddSlot(Slot slot) {
  if (FindSlot(slot.key)) {
    m_log.Error("A service of this type is installed twice; the second is ignored");
    slot.destroy(slot.service);
    return;
  }
  m_slots.push_back(slot);
  if (slot.system) m_systems.push_back(slot.system);
}

void Engine::ReplaceSlot(const void* key, void* service) {
  auto it = std::find_if(m_slots.begin(), m_slots.end(),
                         [key](const Slot& s) { return s.key == key && s.service; });
  if (it == m_slots.end()) MissingService();
  void* old = it->service;
  // The replacement is in place before the old service is destroyed, and it keeps the slot's
  // position and so its turn in teardown.
  it->service = service;
  it->destroy(old);
}

void* Engine::FindSlot(const void* key) const {
  for (const Slot& s : m_slots)
    if (s.key == key) return s.service;
  return nullptr;
}

void Engine::MissingService() {
  std::fputs("engine: a module's service was asked for but never installed\n", stderr);
  std::abort();
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.release();
  // This slot has no key or service and exists to own the system; m_systems only borrows the
  // pointer.
  m_slots.push_back(Slot{nullptr, nullptr, [](void* p) { delete static_cast<EngineSystem*>(p); }, raw});
  m_systems.push_back(raw);
  return *raw;
}

// Only one request is held: a second call before the load replaces the first name.
void Engine::LoadScene(std::string name) { m_pendingScene = std::move(name); }

bool Engine::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> next = m_assets->BuildScene(name);
  // The new scene is built before the old one is touched, so a failed build leaves the current
  // scene running.
  if (!next) return false;
  ReplaceScene(std::move(next));
  return true;
}

void Engine::ReplaceScene(std::unique_ptr<Scene> next) {
  // Survivors are taken out before the assignment destroys the old scene, and adopted before the
  // new objects wake. Systems hear of the scene last, once it is alive.
  auto survivors = m_scene->Unload();
  m_scene = std::move(next);
  m_scene->Adopt(std::move(survivors));
  m_sceneLoads++;
  m_scene->BringAllToLife();
  ForEachSystem([&](EngineSystem& s) { s.OnSceneLoaded(*m_scene); });
}

void Engine::CarryOutSceneLoad() {
  std::string name = std::move(m_pendingScene);
  // Cleared before loading, so a LoadScene call made by a waking object stays pending for the next
  // frame.
  m_pendingScene.clear();
  LoadSceneNow(name);
}

namespace {
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

void Engine::Step() { Step(m_options.frameDelta); }

void Engine::Step(double realDelta) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point frameStart = Clock::now();
  m_time.BeginFrame(realDelta);
  Scene& scene = *m_scene;
  ForEachSystem([&](EngineSystem& s) { s.BeginFrame(scene); });
  scene.RunStarts();
  Clock::time_point phase = Clock::now();
  // A frame may run this loop several times or not at all.
  while (m_time.BeginFixedStep()) {
    scene.RunFixedUpdate();
    const float dt = m_time.FixedDeltaTime();
    ForEachSystem([&](EngineSystem& s) { s.FixedStep(scene, dt); });
    // A separate pass, so every system has finished its FixedStep before any AfterFixedStep
    // begins.
    ForEachSystem([&](EngineSystem& s) { s.AfterFixedStep(scene); });
    m_time.EndFixedStep();
  }
  m_timings.physics = SecondsSince(phase);
  ForEachSystem([&](EngineSystem& s) { s.PublishInput(scene); });
  scene.RunUpdate();
  ForEachSystem([&](EngineSystem& s) { s.AfterUpdate(scene); });
  m_routines->ResumeUpdate();
  const float dt = m_time.DeltaTime();
  phase = Clock::now();
  ForEachSystem([&](EngineSystem& s) { s.AfterRoutines(scene, dt); });
  m_timings.agents = SecondsSince(phase);
  ForEachSystem([&](EngineSystem& s) { s.Animate(scene, dt); });
  scene.RunLateUpdate();
  phase = Clock::now();
  ForEachSystem([&](EngineSystem& s) { s.Draw(scene); });
  m_timings.draw = SecondsSince(phase);
  m_routines->ResumeEndOfFrame();
  scene.ProcessDestroys();
  if (!m_pendingScene.empty()) CarryOutSceneLoad();
  // Uses *m_scene because the load above may have destroyed the scene that the local reference
  // names.
  ForEachSystem([&](EngineSystem& s) { s.EndFrame(*m_scene); });
  m_timings.frame = SecondsSince(frameStart);
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !m_quitRequested; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
  // The small slack absorbs rounding: ten steps of 0.1 add up to just under 1.0, and without it a
  // one-second run from zero would take an eleventh step.
  const double end = m_time.RealtimeSinceStartup() + seconds - 1e-9;
  while (m_time.RealtimeSinceStartup() < end && !m_quitRequested) Step();
}

}  // namespace rb
