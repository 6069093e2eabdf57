#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Model.h"

namespace rb {

/// A node's local transform: translation (metres), rotation, scale, relative to its parent.
struct NodeTransform {
  Vec3 translation{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};

  /// Translation * rotation * scale, as a column-vector matrix.
  Mat4 Matrix() const;
};

/// One transform per model node (index as Model::nodes()); the sampling and blending below
/// work on these. Called by AnimatedModel each frame and by tools and tests.
using Pose = std::vector<NodeTransform>;

/// Per node (index as Model::nodes()), nonzero for the nodes to work on. The functions below
/// take one to leave every other node as it was; a mask must hold each chosen node's parent
/// too, so ModelSpaceMatrices finds the parent's matrix computed.
using NodeMask = std::vector<std::uint8_t>;

/// The model's rest pose: each node's own translation, rotation and scale.
Pose RestPose(const Model& model);

/// Overwrites in `pose` (one entry per node, e.g. from RestPose) what `clip` animates at
/// `seconds` from its start; times outside the keys hold the first or last key. Nodes the clip
/// does not touch keep their value, as do the nodes `only` leaves out.
void SampleClip(const Model::Clip& clip, float seconds, Pose& pose, const NodeMask* only = nullptr);

/// Per node: `a` toward `b` by `weight` (0 gives a, 1 gives b); translations and scales lerp,
/// rotations slerp the short way. Both have the same size; the result goes into `a`.
void BlendPose(Pose& a, const Pose& b, float weight, const NodeMask* only = nullptr);

/// Model-space matrices (node space to the model's space) from local transforms, one per node;
/// relies on parents coming before children, as Model guarantees.
void ModelSpaceMatrices(const Model& model, const Pose& pose, std::vector<Mat4>& out,
                        const NodeMask* only = nullptr);

}  // namespace rb
