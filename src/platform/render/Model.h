#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace rb {

/// A model read from assets/models/<name>.glb: a node hierarchy, the meshes hung on it and
/// the animation clips that move it. Everything is already in engine space (left-handed,
/// X right, Y up, Z forward, metres): the loader mirrors glTF's X axis in one place, so the
/// renderer and the posing code never convert. Immutable once loaded; owned by RenderAssets,
/// which hands out stable pointers.
class Model : public Asset {
 public:
  /// One node of the hierarchy; parents always come before their children (index order).
  struct Node {
    std::string name;
    /// Index of the parent node, -1 for a root.
    int parent = -1;
    /// Rest pose, relative to the parent: metres, rotation, scale factors.
    Vec3 translation{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    /// Index into meshes(), -1 when the node carries no mesh.
    int mesh = -1;
    /// Child node indices, in file order.
    std::vector<int> children;
  };

  /// One drawable part of a mesh: a triangle list in the node's space with the colours of
  /// its glTF material (white, black emissive when it names none).
  struct Primitive {
    MeshData geometry;
    Color baseColor;             // RGBA, 0..1 (glTF baseColorFactor)
    Color emissive{0, 0, 0, 1};  // RGB added unlit, 0..1 (glTF emissiveFactor; alpha unused)
    /// 0 matte .. 1 glossy (1 - the glTF roughness), as Material::shininess.
    float shininess = 0.5f;
    /// glTF metallic factor, 0..1.
    float metallic = 0;
  };

  /// A glTF mesh: the primitives drawn wherever a node names it.
  struct Mesh {
    std::string name;
    std::vector<Primitive> primitives;
  };

  /// What a channel animates on its node.
  enum class Path { Translation, Rotation, Scale };
  /// How a channel goes from one key to the next (glTF CUBICSPLINE is read as Linear on its
  /// key values, tangents dropped).
  enum class Interpolation { Linear, Step };

  /// One animated property of one node.
  struct Channel {
    int node = 0;
    Path path = Path::Translation;
    Interpolation interpolation = Interpolation::Linear;
    /// Key times in seconds from the clip's start, ascending.
    std::vector<float> times;
    /// One value per key: translations (metres) or scales, for those paths.
    std::vector<Vec3> vectors;
    /// One value per key, for Path::Rotation (normalized).
    std::vector<Quat> rotations;
  };

  /// One animation clip (glTF animation) by name.
  struct Clip {
    std::string name;
    /// Seconds: the last key time over all channels (0 for a clip without keys).
    float duration = 0;
    std::vector<Channel> channels;
  };

  /// A model made in code (tests, tools); `nodes` must list every parent before its children.
  Model(std::string name, std::vector<Node> nodes, std::vector<Mesh> meshes,
        std::vector<Clip> clips);

  /// Reads a binary glTF (.glb) file and converts it to engine space. nullptr with `error`
  /// set to one line naming the file and what is wrong. The model is named `name`.
  static std::unique_ptr<Model> Load(const std::filesystem::path& file, std::string name,
                                     std::string& error);
  /// The same from .glb bytes in memory; `source` (a file name) starts every error line.
  static std::unique_ptr<Model> FromGlb(const std::vector<unsigned char>& bytes, std::string name,
                                        const std::string& source, std::string& error);

  /// Asset name (the file name without ".glb").
  const std::string& name() const { return m_name; }
  const std::vector<Node>& nodes() const { return m_nodes; }
  const std::vector<Mesh>& meshes() const { return m_meshes; }
  const std::vector<Clip>& clips() const { return m_clips; }

  /// Index of the first node named `name`, or -1.
  int FindNode(std::string_view name) const;
  /// The clip named `name`, or nullptr.
  const Clip* FindClip(std::string_view name) const;
  /// True when `node` is `ancestor` or lies below it.
  bool IsInSubtree(int node, int ancestor) const;

  /// Each node's rest-pose matrix, node space to model space (index as nodes()).
  const std::vector<Mat4>& RestMatrices() const { return m_restMatrices; }
  /// Bounds of every primitive in the rest pose, model space (metres); zero for no meshes.
  Vec3 boundsMin() const { return m_boundsMin; }
  Vec3 boundsMax() const { return m_boundsMax; }

 private:
  std::string m_name;
  std::vector<Node> m_nodes;
  std::vector<Mesh> m_meshes;
  std::vector<Clip> m_clips;
  std::vector<Mat4> m_restMatrices;
  Vec3 m_boundsMin{0, 0, 0};
  Vec3 m_boundsMax{0, 0, 0};
};

}  // namespace rb
