#include "startup/LogoLoad.h"

#include "platform/core/Engine.h"
#include "platform/scene/Fields.h"

namespace rb {

void LogoLoad::Describe(Fields& f) { f.Handler("LoadMenu", &LogoLoad::LoadMenu); }

void LogoLoad::Start() {
  Invoke(kDelay, [this] { LoadMenu(); });
}

void LogoLoad::LoadMenu() { engine().LoadScene("Menu"); }

}  // namespace rb
