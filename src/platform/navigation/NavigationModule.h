#pragma once

namespace rb {

class Engine;

/// Installs navigation (the navmesh built or loaded at scene load, agents moved after
/// routines), the NavMeshAgent and NavMeshModifier components and the scene settings
/// Navigation reads (agent size, voxel size, avoidance quality).
void InstallNavigationModule(Engine& engine);

}  // namespace rb
