/*
 * Gives the engine its Animation system and registers the Animator component type under the name
 * "Animator".
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace rb {

void InstallAnimationModule(Engine& engine) {
  engine.Install(std::make_unique<Animation>(engine));
  engine.components().Register<Animator>("Animator");
}

}  // namespace rb
