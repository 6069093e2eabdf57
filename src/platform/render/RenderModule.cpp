/*
 * Sets up the engine's drawing side: it creates the asset library and the posing system, registers
 * the component types, and connects the Model and Material asset kinds to the library's lookups.
 * Lighting adds its scene settings last.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneSettingsSchema.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/ModelPosing.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/Assets.h"

namespace rb {

void InstallRenderModule(Engine& engine) {
  // The loader lambdas below capture this reference and run long after this function returns, so
  // it must refer to the library the engine holds, and the engine must keep that library for as
  // long as it can still resolve assets.
  RenderAssets& library =
      engine.Install(std::make_unique<RenderAssets>(engine.log(), engine.options().assetsDir));
  // After the animation module: in the Animate point the animators advance first.
  engine.Install(std::make_unique<ModelPosing>());
  engine.components().Register<MeshRenderer>("MeshRenderer");
  engine.components().Register<AnimatedModel>("AnimatedModel");
  engine.components().Register<ParticleBurst>("ParticleBurst");
  // Fields hold non-const pointers (Fields::Ref's shape); nothing writes through them.
  engine.assets().RegisterKind<Model>([&library](std::string_view name, std::string& error) {
    return const_cast<Model*>(library.FindModel(name, error));
  });
  engine.assets().RegisterKind<Material>([&library](std::string_view name, std::string& error) {
    return const_cast<Material*>(library.FindMaterial(name, error));
  });
  Lighting::Declare(engine.sceneSettings());
}

}  // namespace rb
