#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rb {

class AnimatedModel;

/// The frame step that poses every running AnimatedModel. Installed by the render module
/// after the animation module, so in the Animate point it runs after the animators advanced
/// and before LateUpdate: scripts in LateUpdate and the renderer in Draw see this frame's pose.
/// Owned by the engine (engine.Get<ModelPosing>()); main thread only.
class ModelPosing : public EngineSystem {
 public:
  /// Notes each running AnimatedModel's playback (posed on first read); models with an
  /// attach target pose now and move it.
  void Animate(Scene& scene, float dt) override;

  /// AnimatedModels running now (enabled, on active objects).
  std::size_t RunningCount() const;

  // Called by AnimatedModel's OnEnable / OnDisable.
  void Add(AnimatedModel& model);
  void Remove(AnimatedModel& model);

 private:
  std::vector<AnimatedModel*> m_models;  // null slots wait for compaction after a frame
  bool m_holes = false;
  bool m_iterating = false;
};

}  // namespace rb
