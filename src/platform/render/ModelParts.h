#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace rb {

class MeshRenderer;

/// One mesh of a model placed for drawing.
struct ModelPart {
  /// Node carrying the mesh, index into Model::nodes().
  int node = 0;
  /// Index into Model::meshes(); draw each of its primitives.
  int mesh = 0;
  /// Mesh space to the drawing's space: the renderer draws the mesh with
  /// object.LocalToWorld() * renderer.LocalMatrix(t) * matrix.
  Mat4 matrix{1.0f};
};

/// The meshes of `renderer`'s model (only its node's subtree when `node` is set, re-rooted at
/// that node) in node order, posed by the object's AnimatedModel when it has a pose of that
/// model, else in the rest pose. Clears `out`; nothing for a primitive. Called by the renderer
/// every frame for every visible model renderer.
void CollectModelParts(const MeshRenderer& renderer, std::vector<ModelPart>& out);

/// Model space to the drawing's space for `renderer` given the model's node matrices: identity
/// for the whole model, else the inverse of the re-rooted node's parent (see MeshRenderer::node).
Mat4 DrawingFromModel(const MeshRenderer& renderer, const std::vector<Mat4>& modelSpace);

}  // namespace rb
