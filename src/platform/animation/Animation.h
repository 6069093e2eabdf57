#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace rb {

class Engine;
class Animator;
class AnimatorController;

/// The animation module: the engine's controller cache and the frame step that advances
/// every running animator and delivers its root motion. Owned by the engine
/// (engine.animation()); main thread only.
class Animation : public EngineSystem {
 public:
  explicit Animation(Engine& engine);
  ~Animation() override;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  /// Controller `name` from assets/animators/<name>.json, loaded on first use and kept.
  /// nullptr with one error line (the first time only) when it is missing or broken.
  const AnimatorController* Controller(std::string_view name);
  /// Adds a controller made in code (tests, tools) under its own name; later lookups get it,
  /// while animators already playing an earlier one of that name keep it.
  const AnimatorController& Register(std::unique_ptr<AnimatorController> controller);
  /// Names of the controller files (without ".json"), sorted; for asset checks.
  std::vector<std::string> ControllerFileNames() const;

  /// Animators running now (enabled, on active objects).
  std::size_t RunningCount() const;

  /// Per frame, after Update and routines: each running animator advances by `dt` game
  /// seconds, then its object's OnAnimatorMove handlers run, or the animator moves the
  /// object itself when none handles it and applyRootMotion is on.
  void Animate(Scene& scene, float dt) override;

  // Called by Animator.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  /// Logs `text` as a warning the first time `key` is seen.
  void WarnOnce(const std::string& key, std::string_view text);

 private:
  void DeliverRootMotion(Animator& animator);
  void Compact();

  Engine& m_engine;
  std::vector<std::unique_ptr<AnimatorController>> m_owned;
  std::map<std::string, const AnimatorController*, std::less<>> m_controllers;
  std::set<std::string, std::less<>> m_failed;  // reported once, not retried
  std::set<std::string, std::less<>> m_warned;
  std::vector<Animator*> m_animators;  // null slots wait for compaction
  bool m_holes = false;
};

}  // namespace rb
