#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

namespace rb {

class Engine;
class Collider;
class Rigidbody;

/// The physics world (rigid bodies, static colliders, triggers), one per engine. Each fixed
/// step it builds what registered since, follows moved transforms, advances by exactly the
/// step length and then delivers trigger and collision callbacks. Queries see colliders as
/// they were at the last step, plus those switched on since (built at once, where their
/// objects are) and minus those switched off. Single thread, deterministic.
class Physics : public EngineSystem {
 public:
  /// Rays longer than this (metres) are cut to it.
  static constexpr float kMaxRayDistance = 10000;

  /// Built by the engine as its first system.
  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// m/s^2 applied to bodies that use gravity; (0, -9.81, 0) at start.
  Vec3 gravity() const;
  void SetGravity(Vec3 gravity);

  /// The two colliders stop (or start again) touching and overlapping each other: no
  /// contacts, no callbacks. Lasts while both exist, across disabling. An ongoing touch or
  /// overlap ends silently.
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  /// Nearest hit along a ray of `maxDistance` metres from `origin` (direction of any nonzero
  /// length). A collider containing `origin` is not hit; triggers only when asked.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               bool hitTriggers = false) const;
  /// Every hit along the ray, nearest first, same rules as Raycast.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                     bool hitTriggers = false) const;
  /// True when a sphere (world centre, radius in metres) overlaps any collider.
  bool CheckSphere(Vec3 center, float radius, bool hitTriggers = false) const;
  /// The colliders a sphere overlaps, in a stable order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, bool hitTriggers = false) const;

  /// Pairs of Bullet objects the broadphase keeps after the last step: each one goes through
  /// the narrowphase every step. For tests and profiling.
  int BroadphasePairCount() const;

  void OnSceneLoaded(Scene& scene) override;
  void FixedStep(Scene& scene, float dt) override;
  void AfterFixedStep(Scene& scene) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  // Called from the components' OnEnable and OnDisable/OnDestroy (repeats are harmless).
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);

  std::unique_ptr<Impl> m_impl;
};

}  // namespace rb
