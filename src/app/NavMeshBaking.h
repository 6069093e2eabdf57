#pragma once

#include <ostream>

namespace rb {

class Engine;

/// `--bake-navmesh`: loads every level scene of the assets folder and writes its navmesh to
/// assets/navmesh/<scene>.bin where the file is missing, corrupt or made from other geometry.
/// Baking an unchanged level leaves its file as it is (the bytes would be the same). Prints
/// one line per level; 0, or 1 when a level has no mesh or a file cannot be written.
int BakeNavMeshes(Engine& engine, std::ostream& out);

/// `--check-navmesh`: 1, naming each, when a level's baked navmesh is missing, corrupt or out
/// of date with its scene; 0 when all are current. The build's check of committed bakes.
int CheckNavMeshes(Engine& engine, std::ostream& out);

}  // namespace rb
