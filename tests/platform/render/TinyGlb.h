#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace rb::test {

/// Writes small binary glTF files by hand, in glTF's own (right-handed) space, so loader tests
/// control every byte and can break any part of a file on purpose.
class TinyGlb {
 public:
  /// A node; `rotation` is glTF's (x, y, z, w) given as a glm quaternion. Returns its index.
  int Node(const std::string& name, Vec3 translation = {0, 0, 0}, Quat rotation = {1, 0, 0, 0},
           std::vector<int> children = {}, int mesh = -1);
  /// A mesh of one counter-clockwise triangle (a, b, c) with one normal for all three
  /// vertices and a material of that colour. Returns the mesh index.
  int Triangle(const std::string& name, Vec3 a, Vec3 b, Vec3 c, Vec3 normal, Color baseColor,
               Vec3 emissive = {0, 0, 0}, float roughness = 0.5f);
  /// An animation with one channel per call of Channel (added to the last Clip).
  void Clip(const std::string& name);
  /// `values` holds 3 floats per key (translation, scale) or 4 (rotation x, y, z, w).
  void Channel(int node, const std::string& path, const std::vector<float>& times,
               const std::vector<float>& values, const std::string& interpolation = "LINEAR");

  /// The document so far, for tests that break it.
  nlohmann::json& document() { return m_json; }
  /// The whole .glb file.
  std::string Bytes() const;

 private:
  int Accessor(const std::vector<float>& values, const std::string& type, int count);
  int IndexAccessor(const std::vector<unsigned>& indices);

  nlohmann::json m_json = {{"asset", {{"version", "2.0"}}}, {"nodes", nlohmann::json::array()}};
  std::string m_bin;
};

}  // namespace rb::test
