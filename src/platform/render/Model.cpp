/*
 * Holds the loaded model's data, computes its rest-pose matrices and bounds once on construction,
 * and answers lookups by name and ancestry. The lookups are linear searches that return the first
 * match.
 */
#include "platform/render/Model.h"

#include <glm/common.hpp>

#include "platform/render/Pose.h"

namespace rb {

Model::Model(std::string name, std::vector<Node> nodes, std::vector<Mesh> meshes,
             std::vector<Clip> clips)
    : m_name(std::move(name)),
      m_nodes(std::move(nodes)),
      m_meshes(std::move(meshes)),
      m_clips(std::move(clips)) {
  // Rest-pose bounds: every primitive's box corners carried into model space.
  ModelSpaceMatrices(*this, RestPose(*this), m_restMatrices);
  const std::vector<Mat4>& modelSpace = m_restMatrices;
  bool any = false;
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    const int mesh = m_nodes[i].mesh;
    // A node without a mesh, or with an index outside the list, adds nothing to the bounds.
    if (mesh < 0 || mesh >= static_cast<int>(m_meshes.size())) continue;
    for (const Primitive& p : m_meshes[static_cast<std::size_t>(mesh)].primitives) {
      // An empty primitive has zero bounds, which would wrongly pull the node's origin into the
      // box.
      if (p.geometry.positions.empty()) continue;
      for (int corner = 0; corner < 8; ++corner) {
        // Each bit of corner picks max or min on one axis: corner 5 (binary 101) is max x, min y,
        // max z. All eight are needed because a rotated box can have its extremes at any of them.
        const Vec3 local((corner & 1) ? p.geometry.boundsMax.x : p.geometry.boundsMin.x,
                         (corner & 2) ? p.geometry.boundsMax.y : p.geometry.boundsMin.y,
                         (corner & 4) ? p.geometry.boundsMax.z : p.geometry.boundsMin.z);
        const Vec3 world = Vec3(modelSpace[i] * Vec4(local, 1));
        // The first corner replaces the initial zeros, so a model away from the origin gets a
        // tight box.
        m_boundsMin = any ? glm::min(m_boundsMin, world) : world;
        m_boundsMax = any ? glm::max(m_boundsMax, world) : world;
        any = true;
      }
    }
  }
}

int Model::FindNode(std::string_view name) const {
  for (std::size_t i = 0; i < m_nodes.size(); ++i)
    if (m_nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

const Model::Clip* Model::FindClip(std::string_view name) const {
  for (const Clip& clip : m_clips)
    if (clip.name == name) return &clip;
  return nullptr;
}

bool Model::IsInSubtree(int node, int ancestor) const {
  const int count = static_cast<int>(m_nodes.size());
  if (ancestor < 0 || ancestor >= count) return false;
  // Climbs the parent links until the ancestor or a root's -1 is reached. It ends because parents
  // come before their children, so the index falls at each step.
  while (node >= 0 && node < count) {
    if (node == ancestor) return true;
    node = m_nodes[static_cast<std::size_t>(node)].parent;
  }
  return false;
}

}  // namespace rb
