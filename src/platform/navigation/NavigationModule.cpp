#include "platform/navigation/NavigationModule.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneSettingsSchema.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"

namespace rb {

void InstallNavigationModule(Engine& engine) {
  engine.Install(std::make_unique<Navigation>(engine));
  engine.components().Register<NavMeshAgent>("NavMeshAgent");
  // Agents wider than a room or taller than a house would make no navmesh worth having.
  engine.sceneSettings().DeclareNumber("agentRadius", 0.05, 5);
  engine.sceneSettings().DeclareNumber("agentHeight", 0.1, 10);
}

}  // namespace rb
