#pragma once

#include <DetourNavMesh.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class NavMeshSource;
struct NavMeshSettings;

/// A built navmesh as plain bytes: the mesh layout and Detour's data of each tile. What the
/// builder makes, what a baked file holds, and what Navigation puts into its mesh. Internal
/// to the navigation module.
struct NavMeshData {
  dtNavMeshParams params{};
  std::vector<std::vector<unsigned char>> tiles;

  /// Same mesh layout (origin, tile size, tile and polygon limits): the tiles of one fit a
  /// mesh made for the other.
  bool SameLayout(const NavMeshData& other) const;

  /// Identifies the geometry and settings a mesh comes from, and the builder's own version:
  /// equal keys give the same mesh.
  static std::uint64_t Key(const NavMeshSource& source, const NavMeshSettings& settings);

  /// The file form of this mesh, stamped with `key`. The same data gives the same bytes.
  std::string Serialize(std::uint64_t key) const;
  /// Reads a file written by Serialize. False, with why in `error`, for a file that is not
  /// one, is cut short or fails its checksum (tile data is never handed to Detour unchecked).
  static bool Parse(std::string_view bytes, NavMeshData& out, std::uint64_t& key,
                    std::string& error);
};

}  // namespace rb
