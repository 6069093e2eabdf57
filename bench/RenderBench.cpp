#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "desktop/render/Billboards.h"
#include "desktop/render/ClipSpace.h"
#include "desktop/render/DrawList.h"
#include "desktop/render/ShadowFit.h"
#include "desktop/render/WorldRenderer.h"
#include "desktop/render/gl/GlCommands.h"
#include "desktop/render/gl/GlFramebuffer.h"
#include "desktop/window/Window.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/StandardEngine.h"
#include "platform/render/Lighting.h"
#include "platform/render/RenderAssets.h"
#include "platform/store/SettingsStore.h"
#include "state/SavedKeys.h"

namespace rb {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Level 1 as a player first finds it, half a second in.
bool SeedAndLoadLevel(StandardEngine& engine) {
  RegisterGameComponents(engine.components());
  SettingsStore& store = engine.settings();
  store.SetInt(keys::kFirst, 1);
  store.SetFloat(keys::kSensitivity, 1);
  store.SetFloat(keys::kMaxPlayerHP, 150);
  store.SetFloat(keys::kMaxPlayerStamina, 150);
  if (!engine.LoadSceneNow("1")) return false;
  engine.RunFrames(30);
  return true;
}

// The CPU cost of one frame of level 1 as a player first sees it, at 1280 x 720: collecting,
// culling, sorting and batching the draws, uploading instances and poses, and issuing the
// calls. The GPU's share is waited for outside the timed part, and the level steps between
// frames (also untimed), so characters move and animate as in play. Goal: at most 60 draw
// calls a frame, every pass included.
void BM_RenderLevelFrame(benchmark::State& state) {
  WindowOptions options;
  options.hidden = true;
  options.width = 320;
  options.height = 180;
  options.msaa = 0;
  options.vsyncAt60Hz = false;
  WindowOpenResult opened = Window::Open(options);
  if (!opened.window) {
    state.SkipWithError(("no display to draw on: " + opened.message).c_str());
    return;
  }
  gl::GlFramebuffer target;
  if (!target.CreateColorDepth(kWidth, kHeight)) {
    state.SkipWithError("no 1280x720 offscreen target");
    return;
  }

  StandardEngine engine;
  if (!SeedAndLoadLevel(engine)) {
    state.SkipWithError("level 1 does not load");
    return;
  }

  auto renderer = std::make_unique<WorldRenderer>();
  if (!renderer->Init(engine.log())) {
    state.SkipWithError("the renderer does not start");
    return;
  }
  target.Bind();
  renderer->Draw(engine.scene(), kWidth, kHeight);  // first uploads are not measured
  gl::Finish();

  for (auto _ : state) {
    target.Bind();
    renderer->Draw(engine.scene(), kWidth, kHeight);
    state.SetIterationTime(renderer->stats().cpuMs / 1000.0);
    gl::Finish();
    engine.Step();
  }
  const FrameStats& s = renderer->stats();
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["shadowCalls"] = s.shadowDrawCalls;
  state.counters["instances"] = s.instances;
  state.counters["culled"] = s.culled;
  state.counters["billboards"] = s.billboards;
  state.SetLabel(s.drawCalls <= 60 ? "within 60 draw calls" : "OVER 60 draw calls");
  renderer.reset();  // GL objects go before the context
}
BENCHMARK(BM_RenderLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

// The engine-side share of a frame alone, with no GL and no display: gathering, culling,
// posing and batching level 1's draws and building its billboards. On a software GL the
// frame above is mostly the driver's rasteriser; this is the part that is ours everywhere.
void BM_CollectLevelDraws(benchmark::State& state) {
  StandardEngine engine;
  SeedAndLoadLevel(engine);
  const Camera* camera = nullptr;
  for (GameObject* o : engine.scene().FindGameObjectsWithTag("MainCamera"))
    if ((camera = o->GetComponent<Camera>())) break;
  if (!camera) {
    state.SkipWithError("level 1 has no main camera");
    return;
  }
  DrawList list;
  BillboardList billboards;
  for (auto _ : state) {
    const ViewPose pose{camera->transform().Position(), camera->transform().Rotation()};
    const CameraMatrices view = PerspectiveCamera(
        pose, camera->fieldOfView, float(kWidth) / kHeight, camera->nearClip, camera->farClip);
    ShadowFitInput fit;
    fit.camera = pose;
    fit.aspect = float(kWidth) / kHeight;
    fit.sunDirection = Lighting::FromScene(engine.scene()).sunDirection;
    const ShadowView sun = FitShadowView(fit);
    DrawListInput input{Frustum(view.viewProjection), Frustum(sun.viewProjection),
                        engine.time().GameTime(), &engine.Get<RenderAssets>().DefaultMaterial()};
    list.Build(engine.scene(), input);
    BuildBillboards(engine.scene(), pose, engine.time().GameTime(), billboards);
    benchmark::DoNotOptimize(list.instances().data());
  }
  state.counters["batches"] =
      static_cast<double>(list.batches().size() + list.shadowBatches().size());
  state.counters["instances"] = static_cast<double>(list.instances().size());
}
BENCHMARK(BM_CollectLevelDraws)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
