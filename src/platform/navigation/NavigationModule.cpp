#include "platform/navigation/NavigationModule.h"

#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneSettingsSchema.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/Navigation.h"

namespace rb {

void InstallNavigationModule(Engine& engine) {
  engine.Install(std::make_unique<Navigation>(engine));
  engine.components().Register<NavMeshAgent>("NavMeshAgent");
  engine.components().Register<NavMeshModifier>("NavMeshModifier");
  // Agents wider than a room or taller than a house would make no navmesh worth having.
  engine.sceneSettings().DeclareNumber("agentRadius", 0.05, 5);
  engine.sceneSettings().DeclareNumber("agentHeight", 0.1, 10);
  // Finer voxels than 5 cm cost far more than they show; coarser than 1 m lose doorways.
  engine.sceneSettings().DeclareNumber("cellSize", 0.05, 1);
  engine.sceneSettings().DeclareNumber("cellHeight", 0.05, 1);
  for (int type = 0; type < Navigation::kAvoidanceTypes; ++type)
    engine.sceneSettings().DeclareVector("avoidance" + std::to_string(type));
}

}  // namespace rb
