#pragma once

#include <memory>
#include <string>

class dtNavMesh;

namespace rb {

class NavMeshSource;

/// How a navmesh is voxelized and which agent it is shaped for. Metres and degrees.
struct NavMeshSettings {
  /// Horizontal voxel size.
  float cellSize = 0.2f;
  /// Vertical voxel size; floors at multiples of it come out exact.
  float cellHeight = 0.1f;
  /// Clearance kept from walls and edges.
  float agentRadius = 0.4f;
  /// Headroom needed to stand.
  float agentHeight = 1.8f;
  /// Highest step walked up or down.
  float maxClimb = 0.4f;
  /// Steepest walkable slope.
  float maxSlope = 45;
};

/// Frees a navmesh made by NavMeshBuilder.
struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

/// Turns static geometry into a tiled Detour navmesh through Recast. Tiles are built on
/// worker threads (joined before Build returns); each tile depends only on the geometry, so
/// the mesh is the same whatever the number of threads. Internal to the navigation module;
/// called by Navigation when a scene loads or on Rebuild.
class NavMeshBuilder {
 public:
  /// Largest tile side, in cells; wider levels are split into more tiles.
  static constexpr int kMaxTileCells = 128;
  /// Most tiles a mesh may have (about 3 x 3 km at the default cell size).
  static constexpr int kMaxTiles = 1 << 14;

  /// The navmesh, or nullptr: with the reason in `error` when the build failed (a level too
  /// large, a Recast/Detour failure), with `error` empty when there is simply nothing to walk
  /// on (no geometry, or no surface an agent fits on).
  static NavMeshPtr Build(const NavMeshSource& source, const NavMeshSettings& settings,
                          std::string& error);
};

}  // namespace rb
