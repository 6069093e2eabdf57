/*
 * Schedules the menu load on a timer and exposes the same method as a handler for scenes.
 */
#include "startup/LogoLoad.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "state/GameNames.h"

namespace rb {

void LogoLoad::Describe(Fields& f) { f.Handler("LoadMenu", &LogoLoad::LoadMenu); }

void LogoLoad::Start() {
  Invoke(kDelay, [this] { LoadMenu(); });
}

void LogoLoad::LoadMenu() { engine().LoadScene(scenes::kMenu); }

}  // namespace rb
