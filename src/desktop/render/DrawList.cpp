#include "desktop/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Pose.h"

namespace rb {

namespace {

// Rest-pose bounds grow by this share of the model's largest side: a swung arm or a raised
// weapon reaches past the rest pose, and culling it away would pop a limb out of the frame.
constexpr float kAnimationMargin = 0.35f;

float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

Vec3 SafeSize(Vec3 size) { return {NonNegative(size.x), NonNegative(size.y), NonNegative(size.z)}; }

// What the unit mesh of a shape is scaled by to become BuildPrimitive(shape, size): a plane's
// y is unused, and the capsule has its own mesh per size.
Vec3 PrimitiveScale(PrimitiveShape shape, Vec3 size) {
  if (shape == PrimitiveShape::Capsule) return Vec3(1);
  const Vec3 s = SafeSize(size);
  return shape == PrimitiveShape::Plane ? Vec3(s.x, 1, s.z) : s;
}

// Model-space rest matrices of the meshes of `model` below `root` (-1: all), re-rooted at
// `root` the way MeshRenderer::node draws them: the node's ancestors are dropped, its own
// local transform kept. Node order, as CollectModelParts gives them.
std::vector<ModelPart> RestParts(const Model& model, int root) {
  std::vector<Mat4> modelSpace;
  ModelSpaceMatrices(model, RestPose(model), modelSpace);
  Mat4 unroot(1.0f);
  if (root >= 0 && model.nodes()[root].parent >= 0)
    unroot = glm::inverse(modelSpace[model.nodes()[root].parent]);
  std::vector<ModelPart> parts;
  for (int n = 0; n < static_cast<int>(model.nodes().size()); ++n) {
    const Model::Node& node = model.nodes()[n];
    if (node.mesh < 0 || (root >= 0 && !model.IsInSubtree(n, root))) continue;
    parts.push_back({n, node.mesh, unroot * modelSpace[n]});
  }
  return parts;
}

// The same test CollectModelParts makes: a paused AnimatedModel still holds its last pose.
bool Posed(const MeshRenderer& renderer) {
  const AnimatedModel* animated = renderer.gameObject().GetComponent<AnimatedModel>();
  return animated && animated->HasPose() && animated->model() == renderer.model;
}

}  // namespace

bool MeshKey::operator<(const MeshKey& o) const {
  return std::tie(model, node, shape, size.x, size.y, size.z) <
         std::tie(o.model, o.node, o.shape, o.size.x, o.size.y, o.size.z);
}

void DrawList::Clear() {
  m_meshIds.clear();
  m_meshes.clear();
  m_restBase.clear();
}

int DrawList::AddModelMesh(const MeshKey& key) {
  MeshInfo info;
  info.key = key;
  info.restParts = RestParts(*key.model, key.node);
  bool any = false;
  for (const ModelPart& part : info.restParts) {
    for (const Model::Primitive& p : key.model->meshes()[part.mesh].primitives) {
      if (p.geometry.positions.empty()) continue;
      // From the positions themselves: the cached bounds are only as fresh as whoever last
      // called ComputeBounds.
      Bounds local{p.geometry.positions[0], p.geometry.positions[0]};
      for (const Vec3& v : p.geometry.positions)
        local = {glm::min(local.min, v), glm::max(local.max, v)};
      const Bounds b = local.Transformed(part.matrix);
      info.bounds =
          any ? Bounds{glm::min(info.bounds.min, b.min), glm::max(info.bounds.max, b.max)} : b;
      any = true;
    }
  }
  const Vec3 extent = info.bounds.max - info.bounds.min;
  info.bounds = info.bounds.Grown(kAnimationMargin * std::max({extent.x, extent.y, extent.z}));
  m_meshes.push_back(std::move(info));
  return static_cast<int>(m_meshes.size()) - 1;
}

int DrawList::MeshFor(const MeshRenderer& renderer) {
  MeshKey key;
  if (renderer.model) {
    key.model = renderer.model;
    key.node = renderer.NodeIndex();
    if (!renderer.node.empty() && key.node < 0) return -1;  // a node the model lacks
  } else {
    const std::optional<PrimitiveShape> shape = renderer.Shape();
    if (!shape) return -1;
    key.shape = *shape;
    if (key.shape == PrimitiveShape::Capsule) key.size = SafeSize(renderer.size);
  }
  auto found = m_meshIds.find(key);
  if (found != m_meshIds.end()) return found->second;

  int id;
  if (key.model) {
    id = AddModelMesh(key);
  } else {
    // Unit meshes span -0.5..0.5 (the capsule its own size); the plane is flat.
    MeshInfo info;
    info.key = key;
    const Vec3 half = key.size * 0.5f;
    info.bounds = {-half, half};
    if (key.shape == PrimitiveShape::Plane) info.bounds.min.y = info.bounds.max.y = 0;
    m_meshes.push_back(std::move(info));
    id = static_cast<int>(m_meshes.size()) - 1;
  }
  m_meshIds.emplace(key, id);
  m_restBase.push_back(-1);
  return id;
}

void DrawList::Collect(const MeshRenderer& renderer, const DrawListInput& input) {
  const int mesh = MeshFor(renderer);
  if (mesh < 0) return;
  const MeshInfo& info = m_meshes[mesh];

  DrawInstance instance;
  Mat4 local = renderer.LocalMatrix(input.time);
  if (!renderer.model)
    local = local * glm::scale(Mat4(1.0f), PrimitiveScale(info.key.shape, renderer.size));
  instance.model = renderer.transform().LocalToWorld() * local;

  const Bounds world = info.bounds.Transformed(instance.model);
  const bool seen = input.view.Intersects(world);
  const bool casts = renderer.castShadows && input.shadow && input.shadow->Intersects(world);
  if (!seen) ++m_culled;
  if (!seen && !casts) return;

  if (info.key.model) {
    if (Posed(renderer)) {
      CollectModelParts(renderer, m_scratchParts);
      if (m_scratchParts.size() != info.restParts.size()) return;  // not the mesh we merged
      instance.poseBase = static_cast<float>(m_partMatrices.size());
      for (const ModelPart& part : m_scratchParts) m_partMatrices.push_back(part.matrix);
    } else {
      // Every unposed instance of a model shares one block of rest matrices a frame.
      int& base = m_restBase[mesh];
      if (base < 0) {
        base = static_cast<int>(m_partMatrices.size());
        for (const ModelPart& part : info.restParts) m_partMatrices.push_back(part.matrix);
      }
      instance.poseBase = static_cast<float>(base);
    }
  }

  const Material* material = renderer.material;
  if (!material && !renderer.model) material = input.defaultMaterial;
  const Texture* texture = nullptr;
  if (material) {
    instance.materialWeight = 1;
    instance.baseColor = material->baseColor();
    instance.emissive = material->emissive();
    instance.shininess = material->shininess();
    texture = material->texture();
  } else {
    instance.materialWeight = renderer.model ? 0.0f : 1.0f;
  }
  instance.receiveShadows = renderer.receiveShadows ? 1.0f : 0.0f;

  if (seen) m_pending.push_back({texture, mesh, instance});
  if (casts) m_pendingShadow.push_back({nullptr, mesh, instance});
}

void DrawList::SortAndBatch(std::vector<Pending>& pending, std::vector<DrawBatch>& batches,
                            std::vector<DrawInstance>& instances) {
  // One shader draws every opaque mesh, so texture then mesh decide the batches; the sort is
  // stable so equal draws keep the scene's order from frame to frame.
  std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
    return std::tie(a.texture, a.mesh) < std::tie(b.texture, b.mesh);
  });
  batches.clear();
  instances.clear();
  instances.reserve(pending.size());
  for (const Pending& p : pending) {
    if (batches.empty() || batches.back().mesh != p.mesh || batches.back().texture != p.texture)
      batches.push_back({p.mesh, p.texture, static_cast<int>(instances.size()), 0});
    instances.push_back(p.instance);
    ++batches.back().instanceCount;
  }
}

void DrawList::Build(const Scene& scene, const DrawListInput& input) {
  m_pending.clear();
  m_pendingShadow.clear();
  m_partMatrices.assign(1, Mat4(1.0f));
  std::fill(m_restBase.begin(), m_restBase.end(), -1);
  m_culled = 0;

  for (const auto& object : scene.Objects()) {
    if (!object->activeInHierarchy() || object->IsDestroyPending()) continue;
    for (const auto& component : object->components()) {
      const auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
      if (renderer && renderer->IsActiveAndEnabled()) Collect(*renderer, input);
    }
  }
  SortAndBatch(m_pending, m_batches, m_instances);
  SortAndBatch(m_pendingShadow, m_shadowBatches, m_shadowInstances);
}

}  // namespace rb
