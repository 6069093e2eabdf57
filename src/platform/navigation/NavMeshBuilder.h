#pragma once

#include <memory>
#include <string>

class dtNavMesh;

namespace rb {

class NavMeshSource;
struct NavMeshData;

/// How a navmesh is voxelized and which agent it is shaped for. Metres and degrees.
struct NavMeshSettings {
  /// Horizontal voxel size.
  float cellSize = 0.2f;
  /// Vertical voxel size; floors at multiples of it come out exact (levels keep theirs on
  /// tenths of a metre). The build's cost hardly depends on it: Recast's work is per column.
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
  /// Voxel sizes accepted, metres.
  static constexpr float kMinCellSize = 0.01f;
  static constexpr float kMaxCellSize = 10;
  /// Largest agent radius, height or climb accepted, metres.
  static constexpr float kMaxAgentSize = 100;
  /// Agent sizes in cells Recast can hold (its erosion distances and span heights are bytes).
  static constexpr int kMaxRadiusCells = 120;
  static constexpr int kMaxHeightCells = 250;
  /// Furthest any collider may reach from the origin, in cells (where a float still splits a
  /// cell into a hundred steps and more).
  static constexpr int kMaxReachCells = 1 << 16;
  /// Tallest level in cells (Recast's spans have 13-bit heights).
  static constexpr int kMaxLevelHeightCells = (1 << 13) - 1;

  /// Empty when the geometry and settings fit Recast's grid; else why not ("level too large
  /// (...)", "level too far from the origin (...)", "navmesh setting NAME out of range (...)",
  /// a non-finite collider). Build calls it
  /// first; exposed for tests and tools.
  static std::string CheckSizes(const NavMeshSource& source, const NavMeshSettings& settings);
  /// Threads a build uses: the CPUs the process may run on (`allowedCpus`, 0 when unknown:
  /// then `machineCpus`), at least 1 and at most one per tile.
  static int WorkerThreads(int allowedCpus, int machineCpus, int tiles);
  /// CPUs in this process's affinity mask (taskset, cgroups); 0 when it cannot be read.
  static int AllowedCpus();

  /// The navmesh, or nullptr: with the reason in `error` when the build failed (a level too
  /// large, a Recast/Detour failure), with `error` empty when there is simply nothing to walk
  /// on (no geometry, or no surface an agent fits on).
  static NavMeshPtr Build(const NavMeshSource& source, const NavMeshSettings& settings,
                          std::string& error);
  /// Build's tiles as bytes in `out`; false as Build gives nullptr.
  static bool BuildData(const NavMeshSource& source, const NavMeshSettings& settings,
                        NavMeshData& out, std::string& error);
  /// A mesh holding copies of `data`'s tiles; nullptr with `error` when Detour refuses them.
  static NavMeshPtr MakeMesh(const NavMeshData& data, std::string& error);
  /// Adds copies of `data`'s tiles to `mesh` (made with the same layout).
  static bool AddTiles(dtNavMesh& mesh, const NavMeshData& data, std::string& error);
  /// Takes every tile out of `mesh`, leaving it empty for new ones of the same layout.
  static void RemoveTiles(dtNavMesh& mesh);
};

}  // namespace rb
