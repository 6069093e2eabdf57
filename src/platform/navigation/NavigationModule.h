#pragma once

namespace rb {

class Engine;

/// Installs navigation (the navmesh built at scene load, agents moved after routines), the
/// NavMeshAgent component and the scene settings it reads ("agentRadius", "agentHeight").
void InstallNavigationModule(Engine& engine);

}  // namespace rb
