#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/animation/Animator.h"
#include "platform/math/Math.h"
#include "platform/render/Pose.h"

namespace rb {

class Animator;
class AnimatorController;
class MeshRenderer;
class Model;
class Transform;

/// Poses its object's MeshRenderer model from an Animator (on this object or an ancestor)
/// each frame, in the Animate point right after the animators advance (ModelPosing): each
/// animator state plays a clip of the model at the state's normalized time, transitions
/// cross-fade over their blend, and one locomotion state may blend a cycle of clips by a float
/// parameter. The renderer and tests read the resulting node transforms.
///
/// Clip per state: the state's own name, unless `stateClips` maps it ("Grounded=Idle"). A
/// state whose clip the model lacks poses the rest pose (CheckData refuses such data).
class AnimatedModel : public Component {
 public:
  /// "State=Clip" entries overriding the clip a state plays (default: the state's name).
  std::vector<std::string> stateClips;
  /// The locomotion state whose pose blends `blendClips` by `blendParameter` (empty: none).
  std::string blendState;
  /// Float animator parameter choosing the mix, e.g. "Forward".
  std::string blendParameter;
  /// Clips of the cycle, in ascending threshold order, e.g. ["Idle", "Walk", "Run"].
  std::vector<std::string> blendClips;
  /// Parameter value at which each clip plays alone, ascending, one per clip, e.g.
  /// [0, 0.5, 1]; between two the neighbours mix linearly, beyond the ends the end clip plays.
  std::vector<float> blendThresholds;
  /// Node whose pose `attachTarget` follows (e.g. "HandR"); empty: none.
  std::string attachNode;
  /// Transform moved every frame after posing so its local position and rotation equal the
  /// attach node's model-space ones (it should be a child of this object, e.g. "Hand").
  Transform* attachTarget = nullptr;

  /// True once a pose has been computed (after the first Animate with a model); before that
  /// the accessors below hold the rest pose of the model, or nothing without one.
  bool HasPose() const { return m_posed || m_stale; }
  /// The model posed (the MeshRenderer's), or nullptr.
  const Model* model() const { return m_model; }
  /// This frame's local transform of each node (index as Model::nodes()).
  const Pose& LocalPose() const {
    EnsurePose();
    return m_local;
  }
  /// This frame's model-space matrix of each node (node space to model space, metres).
  const std::vector<Mat4>& ModelMatrices() const {
    EnsurePose();
    return m_modelSpace;
  }
  /// The model-space matrix of node `name`; identity when the node is unknown.
  Mat4 NodeMatrix(std::string_view name) const;

  /// Recomputes the pose from the animator now; called by ModelPosing each frame, callable
  /// from tests and tools. Without a model only clears; without an animator, rest pose.
  void UpdatePose();
  /// This frame's pose step (ModelPosing): notes the animator's playback now and leaves the
  /// sampling to the first read of the pose, so a pose nobody reads costs nothing. An
  /// attach target still moves every frame, so such a model poses the nodes placing it at once.
  void MarkPoseStale();
  /// The clip name state `state` plays (stateClips, else the name itself).
  std::string ClipForState(std::string_view state) const;

  void Describe(Fields& f) override;
  /// Malformed stateClips / blend fields, and any clip a state of the animator's controller
  /// (or the blend cycle) names that the model lacks: names the model, the state and the clip.
  std::string CheckData() const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const Animator* FindAnimator() const;
  const MeshRenderer* FindRenderer() const;
  // Looks the renderer and animator up again only after objects gained or lost components or
  // changed parents (GameObject::CompositionStamp).
  void RefreshLookups();
  void Resolve(const Model& model, const AnimatorController* controller);
  // Takes what the pose depends on from the renderer and animator now; false: no model.
  bool Capture();
  float BlendParameterValue(const Animator& animator) const;
  // Samples the captured playback into m_local and m_modelSpace; with `only`, just those
  // nodes, leaving the pose stale for its next reader.
  void ComputePose(const NodeMask* only = nullptr);
  void EnsurePose() const {
    // The pose of a non-const component is computed on demand; reading it stays logically const.
    if (m_stale) const_cast<AnimatedModel*>(this)->ComputePose();
  }
  void PoseState(int state, float time, Pose& pose, const NodeMask* only);
  void SampleInto(const Model::Clip* clip, float phase, Pose& pose, const NodeMask* only) const;
  // The attach node with its ancestors, and those of the re-rooted node's parent, which
  // placing the attach target reads.
  const NodeMask& AttachMask(const MeshRenderer& renderer);
  void ApplyAttach(const MeshRenderer& renderer) const;

  const Model* m_model = nullptr;
  const MeshRenderer* m_renderer = nullptr;
  const Animator* m_animator = nullptr;
  std::uint64_t m_lookupStamp = 0;  // CompositionStamp of the lookups above; 0: never looked
  // Clips resolved for one (model, controller) pair; redone when either changes.
  const AnimatorController* m_resolvedController = nullptr;
  std::vector<const Model::Clip*> m_stateClips;  // per controller state, null: rest pose
  std::vector<const Model::Clip*> m_blendClips;  // per blend clip, null: rest pose
  bool m_resolved = false;
  int m_blendStateIndex = -1;
  // Float parameter index of m_resolvedBlendParameter in the controller, -1: none such.
  int m_blendParameterIndex = -1;
  std::string m_resolvedBlendParameter;
  int m_attachNodeIndex = -1;
  static constexpr int kNoMask = -2;
  NodeMask m_attachMask;
  int m_attachMaskParent = kNoMask;  // re-rooted node's parent m_attachMask was built with
  Pose m_rest;
  Pose m_local;
  Pose m_from;     // the state blended from
  Pose m_scratch;  // the second clip of a blend-cycle segment
  std::vector<Mat4> m_modelSpace;
  bool m_posed = false;
  // Playback noted by the last Capture, sampled on the next read while m_stale.
  Animator::Playback m_current;
  Animator::Playback m_previous;
  float m_blendWeight = 1.0f;
  float m_blendValue = 0.0f;
  bool m_stale = false;
};

}  // namespace rb
