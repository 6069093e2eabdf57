#pragma once

namespace rb {

class Engine;

/// Installs what the renderer draws from: the RenderAssets library (models, materials,
/// textures), the ModelPosing system, the MeshRenderer, AnimatedModel and ParticleBurst
/// components, the Model and Material asset kinds and the lighting scene settings. Install
/// after the animation module (posing must follow the animators in the Animate point).
void InstallRenderModule(Engine& engine);

}  // namespace rb
