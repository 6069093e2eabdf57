/*
 * Builds a ready-to-run engine by calling one installer per module on the same Engine, in a fixed
 * order. The constructor adds nothing of its own beyond that call, so a plain Engine passed to the
 * free function receives the same modules.
 */
#include "platform/engine/StandardEngine.h"

#include "platform/ads/AdsModule.h"
#include "platform/animation/AnimationModule.h"
#include "platform/app/AppModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/camera/CameraModule.h"
#include "platform/http/HttpModule.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/store/StoreModule.h"
#include "platform/ui/UiModule.h"

namespace rb {

void InstallStandardModules(Engine& engine) {
  InstallAppModule(engine);
  InstallStoreModule(engine);
  InstallHttpModule(engine);
  InstallAdsModule(engine);
  InstallInputModule(engine);
  InstallAudioModule(engine);
  InstallUiModule(engine);
  InstallCameraModule(engine);
  InstallPhysicsModule(engine);
  InstallAnimationModule(engine);
  InstallNavigationModule(engine);
  InstallRenderModule(engine);  // after animation: poses follow the animators
}

StandardEngine::StandardEngine(EngineOptions options) : Engine(std::move(options)) {
  // The base Engine is already constructed with the options here, so the installers may use it.
  InstallStandardModules(*this);
}

}  // namespace rb
