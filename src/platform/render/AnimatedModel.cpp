/*
 * Turns an animator's playback into node matrices for a model and moves an attached transform
 * along with one node. Capture notes the renderer, model, states, times and blend value;
 * ComputePose later samples them into m_local and multiplies those out into m_modelSpace.
 * UpdatePose does both at once, while MarkPoseStale captures and leaves sampling to the first
 * reader, computing only the nodes an attach target needs. Names are turned into clip pointers and
 * indices by Resolve, which must have run for the current model and controller before PoseState
 * indexes its tables. CheckData tests the same settings beforehand and returns the first problem
 * as text, or an empty string.
 */
#include "platform/render/AnimatedModel.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelParts.h"
#include "platform/render/ModelPosing.h"

namespace rb {

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "State=Clip" split in two; false when either side is empty or '=' is missing.
bool SplitStateClip(std::string_view entry, std::string_view& state, std::string_view& clip) {
  // Splits at the first '=', so "A=B=C" gives state "A" and clip "B=C".
  const std::size_t eq = entry.find('=');
  if (eq == std::string_view::npos) return false;
  state = Trim(entry.substr(0, eq));
  clip = Trim(entry.substr(eq + 1));
  return !state.empty() && !clip.empty();
}

// Where a state is in its cycle, 0..1: looping states wrap, the others hold their end.
float Phase(float normalizedTime, bool loop) {
  // A state of zero length makes the caller's division infinite or NaN; it then holds the start of
  // its clip.
  if (!std::isfinite(normalizedTime)) return 0;
  // floor rather than truncation keeps negative times in range: 2.25 gives 0.25 and -0.25 gives
  // 0.75.
  if (loop) return normalizedTime - std::floor(normalizedTime);
  return std::clamp(normalizedTime, 0.0f, 1.0f);
}

Quat RotationOf(const Mat4& m) {
  // Normalizing each column removes scale, which quat_cast would otherwise misread as part of the
  // rotation.
  const Vec3 x = glm::normalize(Vec3(m[0])), y = glm::normalize(Vec3(m[1])),
             z = glm::normalize(Vec3(m[2]));
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

Mat4 AnimatedModel::NodeMatrix(std::string_view name) const {
  // Must come before m_modelSpace is read: a stale pose is computed here, and until one has been
  // computed the vector is empty and the result is identity.
  EnsurePose();
  const int index = m_model ? m_model->FindNode(name) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= m_modelSpace.size()) return Mat4(1.0f);
  return m_modelSpace[static_cast<std::size_t>(index)];
}

std::string AnimatedModel::ClipForState(std::string_view state) const {
  // The first matching entry wins, and malformed entries are skipped.
  for (const std::string& entry : stateClips) {
    std::string_view s, clip;
    if (SplitStateClip(entry, s, clip) && s == state) return std::string(clip);
  }
  return std::string(state);
}

const Animator* AnimatedModel::FindAnimator() const {
  return gameObject().GetComponentInParent<Animator>(true);
}

const MeshRenderer* AnimatedModel::FindRenderer() const {
  return gameObject().GetComponent<MeshRenderer>();
}

void AnimatedModel::RefreshLookups() {
  const std::uint64_t stamp = GameObject::CompositionStamp();
  // The cached pointers are reused only while the stamp is unchanged, which saves two component
  // searches per frame.
  if (stamp == m_lookupStamp) return;
  m_renderer = FindRenderer();
  m_animator = FindAnimator();
  m_lookupStamp = stamp;
}

// Rebuilds each name lookup for one model and controller pair. m_stateClips gets one entry per
// controller state, in the controller's order, so a state index also indexes it; a clip the model
// lacks is stored as null.
void AnimatedModel::Resolve(const Model& model, const AnimatorController* controller) {
  m_resolvedController = controller;
  m_resolved = true;
  m_stateClips.clear();
  m_blendStateIndex = -1;
  m_blendParameterIndex = -1;
  m_resolvedBlendParameter = blendParameter;
  if (controller) {
    for (const auto& state : controller->states())
      m_stateClips.push_back(model.FindClip(ClipForState(state.name)));
    if (!blendState.empty()) m_blendStateIndex = controller->FindState(blendState);
    const int p = controller->FindParameter(blendParameter);
    if (p >= 0 && controller->parameters()[static_cast<std::size_t>(p)].type ==
                      AnimatorController::ParameterType::Float)
      m_blendParameterIndex = p;
  }
  m_blendClips.clear();
  for (const std::string& name : blendClips) m_blendClips.push_back(model.FindClip(name));
  m_attachNodeIndex = attachNode.empty() ? -1 : model.FindNode(attachNode);
  // Node indices may have changed with the model, so the mask is discarded. kNoMask is -2, which
  // no parent index equals, not even the -1 of a root.
  m_attachMaskParent = kNoMask;
}

float AnimatedModel::BlendParameterValue(const Animator& animator) const {
  // The index is valid only for the name it was resolved from; if blendParameter has been changed
  // since, the value is looked up by name.
  if (m_blendParameterIndex >= 0 && blendParameter == m_resolvedBlendParameter)
    return animator.ParameterValue(m_blendParameterIndex);
  return animator.GetFloat(blendParameter);  // a name it lacks warns once and reads 0
}

const NodeMask& AnimatedModel::AttachMask(const MeshRenderer& renderer) {
  const auto& nodes = m_model->nodes();
  const int root = renderer.NodeIndex();
  const int rootParent = root >= 0 ? nodes[static_cast<std::size_t>(root)].parent : -1;
  // The mask depends on the attach node, fixed until the next Resolve, and on this parent, so it
  // is rebuilt only when the renderer's node moves under another parent.
  if (rootParent == m_attachMaskParent && m_attachMask.size() == nodes.size()) return m_attachMask;
  m_attachMask.assign(nodes.size(), 0);
  for (int start : {m_attachNodeIndex, rootParent}) {
    // Up to the root; a parent after its child (never in a loaded model) ends the walk there,
    // as ModelSpaceMatrices treats such a node as a root.
    for (int n = start; n >= 0 && static_cast<std::size_t>(n) < nodes.size();) {
      m_attachMask[static_cast<std::size_t>(n)] = 1;
      const int parent = nodes[static_cast<std::size_t>(n)].parent;
      // Indices strictly fall along the walk, so it ends even if the parent links form a loop.
      n = parent < n ? parent : -1;
    }
  }
  m_attachMaskParent = rootParent;
  return m_attachMask;
}

void AnimatedModel::SampleInto(const Model::Clip* clip, float phase, Pose& pose,
                               const NodeMask* only) const {
  // Starting from a full copy of the rest pose clears what an earlier sample left behind, and is
  // the whole result when clip is null.
  pose = m_rest;
  if (clip) SampleClip(*clip, phase * clip->duration, pose, only);
}

void AnimatedModel::PoseState(int state, float time, Pose& pose, const NodeMask* only) {
  const auto& info = m_resolvedController->states()[static_cast<std::size_t>(state)];
  const float phase = Phase(time / info.length, info.loop);
  // Clips were cached by Resolve while thresholds are read live; taking the smaller count keeps
  // both index ranges valid. With none, the state plays its own clip.
  const std::size_t cycle = std::min(m_blendClips.size(), blendThresholds.size());
  if (state != m_blendStateIndex || cycle == 0) {
    SampleInto(m_stateClips[static_cast<std::size_t>(state)], phase, pose, only);
    return;
  }
  // The locomotion cycle: every clip at the same phase so feet stay in step, the two clips
  // around the parameter mixed by where it lies between their thresholds.
  const float value = m_blendValue;
  std::size_t upper = 0;
  while (upper < cycle && blendThresholds[upper] < value) ++upper;
  // At or below the first threshold, or above the last, there is no pair to mix, so the end clip
  // plays alone.
  if (upper == 0 || upper == cycle) {
    SampleInto(m_blendClips[upper == 0 ? 0 : cycle - 1], phase, pose, only);
    return;
  }
  const float low = blendThresholds[upper - 1], high = blendThresholds[upper];
  // With thresholds 0, 0.5, 1 and a value of 0.6, upper is 2 and the weight (0.6 - 0.5) / 0.5 =
  // 0.2: mostly the second clip with a fifth of the third. Equal thresholds take the upper clip
  // instead of dividing by zero.
  const float weight = high > low ? (value - low) / (high - low) : 1.0f;
  SampleInto(m_blendClips[upper - 1], phase, pose, only);
  SampleInto(m_blendClips[upper], phase, m_scratch, only);
  BlendPose(pose, m_scratch, weight, only);
}

bool AnimatedModel::Capture() {
  RefreshLookups();
  const MeshRenderer* renderer = m_renderer;
  const Model* model = renderer ? renderer->model : nullptr;
  if (!model) {
    // Everything derived from the old model is dropped, so readers get empty poses and a model
    // that returns later is set up afresh.
    m_model = nullptr;
    m_rest.clear();
    m_local.clear();
    m_modelSpace.clear();
    m_posed = false;
    m_stale = false;
    return false;
  }
  if (model != m_model) {
    m_model = model;
    m_rest = RestPose(*model);
    // Clip pointers and node indices belong to the old model, so the Resolve below must run even
    // if the controller is the same.
    m_resolved = false;
  }
  const Animator* animator = m_animator;
  const AnimatorController* controller = animator ? animator->controller() : nullptr;
  if (!m_resolved || controller != m_resolvedController) Resolve(*model, controller);

  // Only states of this controller pose; anything else falls back to the rest pose.
  const auto stateCount = controller ? static_cast<int>(controller->states().size()) : 0;
  const auto valid = [stateCount](const Animator::Playback& p) {
    // PoseState indexes the controller's states and m_stateClips without checks of its own and
    // relies on this range test.
    return p.state >= 0 && p.state < stateCount;
  };
  m_current = controller ? animator->CurrentState() : Animator::Playback{};
  m_previous = Animator::Playback{};
  if (valid(m_current)) {
    m_previous = animator->PreviousState();
    if (!valid(m_previous)) m_previous = Animator::Playback{};
    else m_blendWeight = animator->BlendWeight();
  } else {
    m_current = Animator::Playback{};
  }
  // A blend state index is set only when Resolve had a controller, so animator is not null here.
  // The value is read now so that a late reader still gets this frame's mix.
  if (m_blendStateIndex >= 0 &&
      (m_current.state == m_blendStateIndex || m_previous.state == m_blendStateIndex))
    m_blendValue = BlendParameterValue(*animator);
  m_stale = true;
  return true;
}

void AnimatedModel::ComputePose(const NodeMask* only) {
  // A masked pass leaves the flag set, because the nodes outside the mask are still out of date
  // and the next reader must compute them all.
  if (!only) m_stale = false;
  if (!m_model) return;
  if (m_current.state >= 0) {
    PoseState(m_current.state, m_current.time, m_local, only);
    if (m_previous.state >= 0) {
      PoseState(m_previous.state, m_previous.time, m_from, only);
      // The blend is written over m_from, the state being left; the swap then puts the result in
      // m_local and keeps both buffers for reuse.
      BlendPose(m_from, m_local, m_blendWeight, only);
      std::swap(m_from, m_local);
    }
  } else {
    m_local = m_rest;
  }
  ModelSpaceMatrices(*m_model, m_local, m_modelSpace, only);
  if (!only) m_posed = true;
}

void AnimatedModel::UpdatePose() {
  if (!Capture()) return;
  ComputePose();
  ApplyAttach(*m_renderer);
}

void AnimatedModel::MarkPoseStale() {
  // Capture comes first in the condition because it must run every frame, attach target or not; it
  // also refreshes m_attachNodeIndex.
  if (!Capture() || !attachTarget || m_attachNodeIndex < 0) return;
  // Every node is computed just as a full pose would (nodes never read their children), so
  // the target lands where the drawn node is; the rest waits for a reader as usual.
  ComputePose(&AttachMask(*m_renderer));
  ApplyAttach(*m_renderer);
}

void AnimatedModel::ApplyAttach(const MeshRenderer& renderer) const {
  // Reads m_modelSpace directly, not through ModelMatrices, which would trigger the full pose that
  // MarkPoseStale puts off.
  if (!attachTarget || m_attachNodeIndex < 0) return;
  Transform& self = transform();
  if (attachTarget == &self || self.IsChildOf(*attachTarget)) return;  // would chase itself
  // The node as drawn, in this object's space (with the renderer's offset, scale and re-root).
  const Mat4 node = renderer.LocalMatrix(engine().time().GameTime()) *
                    DrawingFromModel(renderer, m_modelSpace) *
                    m_modelSpace[static_cast<std::size_t>(m_attachNodeIndex)];
  const Vec3 position(node[3]);
  const Quat rotation = RotationOf(node);
  // The node's placement is already in this object's space, so a direct child takes it as its
  // local values; any other transform needs it converted to world space first.
  if (attachTarget->Parent() == &self) {
    attachTarget->SetLocalPosition(position);
    attachTarget->SetLocalRotation(rotation);
  } else {
    attachTarget->SetPosition(self.TransformPoint(position));
    attachTarget->SetRotation(self.Rotation() * rotation);
  }
}

void AnimatedModel::Describe(Fields& f) {
  f.Value("stateClips", stateClips);
  f.Value("blendState", blendState);
  f.Value("blendParameter", blendParameter);
  f.Value("blendClips", blendClips);
  f.Value("blendThresholds", blendThresholds);
  f.Value("attachNode", attachNode);
  f.Ref("attachTarget", attachTarget);
}

std::string AnimatedModel::CheckData() const {
  for (std::size_t i = 0; i < stateClips.size(); ++i) {
    std::string_view state, clip;
    if (!SplitStateClip(stateClips[i], state, clip))
      return "stateClips[" + std::to_string(i) + "] " + Quoted(stateClips[i]) +
             " must read \"State=Clip\"";
  }
  if (blendClips.size() != blendThresholds.size())
    return "blendClips has " + std::to_string(blendClips.size()) + " clips but blendThresholds " +
           std::to_string(blendThresholds.size()) + " values";
  // Written as a negated "greater than" so that a NaN threshold is refused along with equal or
  // falling ones.
  for (std::size_t i = 1; i < blendThresholds.size(); ++i)
    if (!(blendThresholds[i] > blendThresholds[i - 1]))
      return "blendThresholds must rise from one clip to the next";
  if (!blendState.empty() && (blendClips.empty() || blendParameter.empty()))
    return "blendState " + Quoted(blendState) + " needs blendParameter and blendClips";
  if (blendState.empty() && !blendClips.empty()) return "blendClips need a blendState";

  // Searches directly instead of using the cached pointers, since this const check may run before
  // any Capture has filled them.
  const MeshRenderer* renderer = FindRenderer();
  if (!renderer || !renderer->model) return "needs a MeshRenderer with a model on its object";
  const Model& model = *renderer->model;
  if (!attachNode.empty() && model.FindNode(attachNode) < 0)
    return "model " + model.name() + " has no attachNode " + Quoted(attachNode);
  if (attachTarget && attachNode.empty()) return "attachTarget needs an attachNode";
  if (attachTarget && (attachTarget == &transform() || transform().IsChildOf(*attachTarget)))
    return "attachTarget must not be this object or one above it";

  const Animator* animator = FindAnimator();
  if (!animator) return "needs an Animator on its object or one above it";
  // Without a controller name there are no states to compare against, so the remaining checks do
  // not apply.
  if (animator->controllerName().empty()) return {};
  // The animator loads its controller when it wakes, after this check; ask the cache now.
  const AnimatorController* controller =
      animator->controller() ? animator->controller()
                             : engine().animation().Controller(animator->controllerName());
  if (!controller) return {};  // the animator's own load reports the broken controller

  for (const std::string& entry : stateClips) {
    std::string_view state, clip;
    // The result can be ignored: the first loop has already returned for any entry that does not
    // split.
    SplitStateClip(entry, state, clip);
    if (controller->FindState(state) < 0)
      return "stateClips names state " + Quoted(state) + ", which animator controller " +
             controller->name() + " lacks";
  }
  int blendIndex = -1;
  if (!blendState.empty()) {
    blendIndex = controller->FindState(blendState);
    if (blendIndex < 0)
      return "blendState " + Quoted(blendState) + " is no state of animator controller " +
             controller->name();
    const int p = controller->FindParameter(blendParameter);
    if (p < 0 || controller->parameters()[static_cast<std::size_t>(p)].type !=
                     AnimatorController::ParameterType::Float)
      return "blendParameter " + Quoted(blendParameter) +
             " is no float parameter of animator controller " + controller->name();
    for (const std::string& clip : blendClips)
      if (!model.FindClip(clip))
        return "model " + model.name() + " has no clip " + Quoted(clip) + " for state " +
               Quoted(blendState) + " (blendClips)";
  }
  const auto& states = controller->states();
  for (std::size_t i = 0; i < states.size(); ++i) {
    // The blend state plays blendClips, checked above, so it needs no clip of its own. With no
    // blend state, blendIndex is -1 and nothing is skipped.
    if (static_cast<int>(i) == blendIndex) continue;
    const std::string clip = ClipForState(states[i].name);
    if (!model.FindClip(clip))
      return "model " + model.name() + " has no clip " + Quoted(clip) + " for state " +
             Quoted(states[i].name);
  }
  return {};
}

// While enabled, the component is on ModelPosing's list, which drives its pose step each frame;
// OnDisable takes it off again.
void AnimatedModel::OnEnable() { engine().Get<ModelPosing>().Add(*this); }

void AnimatedModel::OnDisable() { engine().Get<ModelPosing>().Remove(*this); }

}  // namespace rb
