#pragma once

namespace rb {

class Engine;

/// Installs the animation system (animators advance once a frame) and the Animator component.
void InstallAnimationModule(Engine& engine);

}  // namespace rb
