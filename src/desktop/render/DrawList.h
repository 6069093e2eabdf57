#pragma once

#include <map>
#include <optional>
#include <vector>

#include "desktop/render/Frustum.h"
#include "platform/math/Math.h"
#include "platform/render/ModelParts.h"
#include "platform/render/Primitives.h"

namespace rb {

class Scene;
class Model;
class Material;
class MeshRenderer;
class Texture;

/// Which mesh a draw uses. Round and flat primitives share one unit mesh per shape, sized by
/// the instance matrix, so boxes of every size batch together; only the capsule, whose ends
/// must stay round, has one mesh per size. A model mesh is every primitive of the model (or of
/// one node's subtree) merged, each vertex tagged with its part so a pose moves it.
struct MeshKey {
  const Model* model = nullptr;  // null: a primitive
  int node = -1;                 // subtree root for a model, -1 for the whole model
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};  // capsule only; (1, 1, 1) otherwise

  bool operator<(const MeshKey& other) const;
};

/// A mesh the list has met, with what the renderer needs to build and cull it.
struct MeshInfo {
  MeshKey key;
  /// Around the mesh in its drawing space (after the part matrices), grown for animation.
  Bounds bounds;
  /// Model meshes: the parts in merge order with their rest-pose matrices.
  std::vector<ModelPart> restParts;
};

/// One object's draw of one mesh. The world pass draws it with
///   world = model * partMatrices[poseBase + vertex part].
struct DrawInstance {
  /// Drawing space to world: object LocalToWorld * MeshRenderer::LocalMatrix * primitive size.
  Mat4 model{1.0f};
  /// First of this instance's part matrices in DrawList::partMatrices().
  float poseBase = 0;
  /// 1 when the sun's shadow falls on it, 0 when not.
  float receiveShadows = 1;
  /// 1: colours below; 0: the colours the model's own primitives carry.
  float materialWeight = 1;
  float shininess = 0.3f;
  Color baseColor{1, 1, 1, 1};  // linear
  Color emissive{0, 0, 0, 1};   // linear
};

/// A run of instances drawn with one call: same mesh, same texture.
struct DrawBatch {
  int mesh = 0;  // index into DrawList::meshes()
  const Texture* texture = nullptr;
  int firstInstance = 0;
  int instanceCount = 0;
};

/// What a frame's collection needs to know besides the scene.
struct DrawListInput {
  /// The camera's view; instances wholly outside are culled.
  Frustum view{Mat4(1.0f)};
  /// The sun's view for shadow casters; none: no shadow batches.
  std::optional<Frustum> shadow;
  /// Game clock, seconds (bob and spin).
  double time = 0;
  /// What a primitive without its own material draws in (nullptr: plain white).
  const Material* defaultMaterial = nullptr;
};

/// The frame's draws gathered from every running MeshRenderer, culled, sorted by texture and
/// mesh and cut into instanced batches; plus the part matrices every instance's pose points
/// at. GL-free, so collection and batching are tested headless. Meshes met are remembered
/// across frames (their index is the renderer's cache slot): one list per engine.
class DrawList {
 public:
  void Build(const Scene& scene, const DrawListInput& input);

  const std::vector<MeshInfo>& meshes() const { return m_meshes; }
  /// Camera pass and shadow pass; instances of a batch are contiguous in its array.
  const std::vector<DrawBatch>& batches() const { return m_batches; }
  const std::vector<DrawInstance>& instances() const { return m_instances; }
  const std::vector<DrawBatch>& shadowBatches() const { return m_shadowBatches; }
  const std::vector<DrawInstance>& shadowInstances() const { return m_shadowInstances; }
  /// Part matrices of this frame (mesh part space to drawing space); entry 0 is identity,
  /// the one part of every primitive.
  const std::vector<Mat4>& partMatrices() const { return m_partMatrices; }
  /// Instances the camera's frustum removed this frame.
  int culled() const { return m_culled; }

  /// Forgets every mesh (the engine whose models they came from is gone).
  void Clear();

 private:
  struct Pending {
    const Texture* texture;
    int mesh;
    DrawInstance instance;
  };

  int MeshFor(const MeshRenderer& renderer);
  int AddModelMesh(const MeshKey& key);
  void Collect(const MeshRenderer& renderer, const DrawListInput& input);
  static void SortAndBatch(std::vector<Pending>& pending, std::vector<DrawBatch>& batches,
                           std::vector<DrawInstance>& instances);

  std::map<MeshKey, int> m_meshIds;
  std::vector<MeshInfo> m_meshes;
  std::vector<int> m_restBase;  // per mesh: this frame's shared rest block, -1 until used
  std::vector<Pending> m_pending;
  std::vector<Pending> m_pendingShadow;
  std::vector<DrawBatch> m_batches;
  std::vector<DrawInstance> m_instances;
  std::vector<DrawBatch> m_shadowBatches;
  std::vector<DrawInstance> m_shadowInstances;
  std::vector<Mat4> m_partMatrices;
  std::vector<ModelPart> m_scratchParts;
  int m_culled = 0;
};

}  // namespace rb
