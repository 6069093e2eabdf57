/*
 * Waits on the engine's frame counter; a count already at kMenuFrame skips the wait entirely.
 */
#include "startup/Logo.h"

#include "platform/core/Engine.h"
#include "state/GameNames.h"

namespace rb {

void Logo::Start() { StartRoutine(LoadMenu()); }

Routine Logo::LoadMenu() {
  while (engine().time().FrameCount() < kMenuFrame) co_await NextFrame();
  engine().LoadScene(scenes::kMenu);
}

}  // namespace rb
