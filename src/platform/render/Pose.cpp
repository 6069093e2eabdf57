/*
 * Turns animation keys into node matrices in stages that share one index per node. A pose starts
 * as the model's rest values, SampleClip overwrites the channels a clip animates, BlendPose mixes
 * a second pose into the first, and ModelSpaceMatrices chains the local transforms down the
 * hierarchy. The optional mask restricts the last three stages, which leave the output entries of
 * skipped nodes untouched.
 */
#include "platform/render/Pose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace rb {

namespace {

// Index of the last key at or before `t` (0 before the first key); keys are ascending.
std::size_t KeyBefore(const std::vector<float>& times, float t) {
  // With keys at 0, 1 and 2, t = 1 finds the key at 2 and steps back to index 1. At begin() the
  // subtraction would wrap around, hence the separate 0.
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

// Where `t` lies between keys k and k + 1, 0..1; 0 for a step channel or past the last key.
float KeyFraction(const Model::Channel& channel, std::size_t k, float t) {
  if (channel.interpolation == Model::Interpolation::Step || k + 1 >= channel.times.size())
    return 0;
  const float span = channel.times[k + 1] - channel.times[k];
  // Two keys at the same time give a span of 0, which must not be divided by.
  return span > 0 ? std::clamp((t - channel.times[k]) / span, 0.0f, 1.0f) : 0.0f;
}

// A null mask skips nothing, while a mask shorter than the node list skips the nodes past its end.
bool Skipped(const NodeMask* only, std::size_t node) {
  return only && (node >= only->size() || (*only)[node] == 0);
}

}  // namespace

Mat4 NodeTransform::Matrix() const {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
  // applies before rotation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(translation, 1);
  return m;
}

Pose RestPose(const Model& model) {
  Pose pose;
  pose.reserve(model.nodes().size());
  for (const Model::Node& n : model.nodes()) pose.push_back({n.translation, n.rotation, n.scale});
  return pose;
}

void SampleClip(const Model::Clip& clip, float seconds, Pose& pose, const NodeMask* only) {
  for (const Model::Channel& channel : clip.channels) {
    if (channel.times.empty() || channel.node < 0 ||
        static_cast<std::size_t>(channel.node) >= pose.size() ||
        Skipped(only, static_cast<std::size_t>(channel.node)))
      continue;
    NodeTransform& target = pose[static_cast<std::size_t>(channel.node)];
    const std::size_t k = KeyBefore(channel.times, seconds);
    // Before the first key the first value holds (fraction 0 at key 0).
    const float f = seconds < channel.times.front() ? 0.0f : KeyFraction(channel, k, seconds);
    // At the last key both indices coincide, so the mix yields that key's value without reading
    // past the end.
    const std::size_t next = std::min(k + 1, channel.times.size() - 1);
    if (channel.path == Model::Path::Rotation) {
      // A channel whose value count differs from its key count is ignored, because k and next
      // index both arrays.
      if (channel.rotations.size() != channel.times.size()) continue;
      target.rotation =
          glm::normalize(glm::slerp(channel.rotations[k], channel.rotations[next], f));
    } else {
      if (channel.vectors.size() != channel.times.size()) continue;
      const Vec3 v = glm::mix(channel.vectors[k], channel.vectors[next], f);
      if (channel.path == Model::Path::Translation)
        target.translation = v;
      else
        target.scale = v;
    }
  }
}

void BlendPose(Pose& a, const Pose& b, float weight, const NodeMask* only) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (Skipped(only, i)) continue;
    a[i].translation = glm::mix(a[i].translation, b[i].translation, w);
    a[i].scale = glm::mix(a[i].scale, b[i].scale, w);
    a[i].rotation = glm::normalize(glm::slerp(a[i].rotation, b[i].rotation, w));
  }
}

void ModelSpaceMatrices(const Model& model, const Pose& pose, std::vector<Mat4>& out,
                        const NodeMask* only) {
  const auto& nodes = model.nodes();
  // Resizing keeps existing entries, so a masked call leaves the matrices of skipped nodes from
  // the earlier contents of out.
  out.resize(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (Skipped(only, i)) continue;
    const Mat4 local = i < pose.size() ? pose[i].Matrix() : Mat4(1.0f);
    const int parent = nodes[i].parent;
    // The parent's matrix is read from out and must already be final, so a parent index not below
    // i is treated as no parent.
    out[i] = parent >= 0 && static_cast<std::size_t>(parent) < i
                 ? out[static_cast<std::size_t>(parent)] * local
                 : local;
  }
}

}  // namespace rb
