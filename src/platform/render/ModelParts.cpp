/*
 * Builds the flat list of meshes to draw for a model renderer, each with its placement matrix.
 * CollectModelParts chooses animated or rest matrices, then walks the nodes once, keeping those
 * that carry a mesh and lie in the chosen subtree. DrawingFromModel supplies a single matrix that
 * is multiplied in front of each kept node's matrix.
 */
#include "platform/render/ModelParts.h"

#include "platform/core/GameObject.h"
#include "platform/render/AnimatedModel.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"

namespace rb {

Mat4 DrawingFromModel(const MeshRenderer& renderer, const std::vector<Mat4>& modelSpace) {
  const int root = renderer.NodeIndex();
  if (root < 0) return Mat4(1.0f);
  // Re-rooting drops the node's ancestors: everything is carried back through its parent.
  const int parent = renderer.model->nodes()[static_cast<std::size_t>(root)].parent;
  if (parent < 0 || static_cast<std::size_t>(parent) >= modelSpace.size()) return Mat4(1.0f);
  // With the parent at x = 2 and the node at x = 3 in model space, the node lands at x = 1, its
  // own local offset.
  return glm::inverse(modelSpace[static_cast<std::size_t>(parent)]);
}

void CollectModelParts(const MeshRenderer& renderer, std::vector<ModelPart>& out) {
  out.clear();
  const Model* model = renderer.model;
  if (!model) return;
  const AnimatedModel* animated = renderer.gameObject().GetComponent<AnimatedModel>();
  const std::vector<Mat4>& modelSpace =
      animated && animated->HasPose() && animated->model() == model ? animated->ModelMatrices()
                                                                    : model->RestMatrices();

  const int root = renderer.NodeIndex();
  // A negative root also stands for the whole model, so without this test a node name that fails
  // to resolve would draw everything.
  if (!renderer.node.empty() && root < 0) return;  // CheckData refused it; draw nothing
  const Mat4 reroot = DrawingFromModel(renderer, modelSpace);
  const auto& nodes = model->nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].mesh < 0) continue;
    if (root >= 0 && !model->IsInSubtree(static_cast<int>(i), root)) continue;
    out.push_back({static_cast<int>(i), nodes[i].mesh, reroot * modelSpace[i]});
  }
}

}  // namespace rb
