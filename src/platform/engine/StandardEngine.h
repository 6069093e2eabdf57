#pragma once

#include "platform/core/Engine.h"

namespace rb {

/// Installs every headless engine module, in the order the frame loop needs them: HTTP before
/// the ad networks that wait on it, physics before navigation, which reads its colliders.
void InstallStandardModules(Engine& engine);

/// An engine with every headless module installed: what the game, its tests, tools and
/// benchmarks run on. A front end adds its own systems on top.
class StandardEngine : public Engine {
 public:
  explicit StandardEngine(EngineOptions options = {});
};

}  // namespace rb
