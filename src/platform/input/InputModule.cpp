/*
 * Gives the engine its TouchControls system and registers by name the component that reads it on
 * each Update.
 */
#include "platform/input/InputModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/input/OnScreenControl.h"
#include "platform/input/TouchControls.h"

namespace rb {

void InstallInputModule(Engine& engine) {
  engine.Install(std::make_unique<TouchControls>());
  engine.components().Register<OnScreenControl>("OnScreenControl");
}

}  // namespace rb
