#pragma once

#include <string>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace rb {

class Animator;
class AudioClip;
class AudioSource;
class Image;
class NavMeshAgent;
class Prefab;
class SantaGirlScript;
class ScoresControl;
class ThirdPersonCharacter;

/// An enemy: patrols its waypoints and, by its kind, chases and fights the player (fighter),
/// prays facing the player (prayer) or runs to its refuge once the player attacks nearby
/// (fleer). Takes the player's weapon hits, staggers or dies, and reports its death.
class TeacherAI : public Component {
 public:
  float soundVolume = 0.025f;
  GameObject* healthBar = nullptr;
  Image* healthBarFill = nullptr;
  float enemyDamage = 15;
  bool gotHit = false;
  AudioClip* prayClip = nullptr;
  GameObject* body = nullptr;
  AudioClip* engagedClip = nullptr;
  bool isPrayer = false;
  bool isFighter = false;
  bool guardsCaptive = false;
  SantaGirlScript* captive = nullptr;
  float noticeRadius = 30.5f;
  float attackCooldown = 0.8f;
  const Prefab* deathSpawnTemplate = nullptr;
  bool isDead = false;
  float health = 100;
  GameObject* refugePoint = nullptr;
  std::vector<GameObject*> waypoints;
  float waypointPause = 3;

  /// A new weapon-hit routine (damage by the equipped weapon, then stagger or death).
  Routine GotHit();
  /// A new waypoint pause routine.
  Routine WaitAtWaypoint();

  void Describe(Fields& f) override;
  /// Refuses a scene without the level's hub or player.
  std::string CheckData() const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Read by tests and tools.
  bool engaged() const { return m_engaged; }
  bool frightened() const { return m_frightened; }
  bool waitingAtWaypoint() const { return m_waitingAtWaypoint; }
  int waypointIndex() const { return m_waypointIndex; }
  float maxHealth() const { return m_maxHealth; }
  /// Damage a hit with the weapon of this code deals; 0 for unknown codes.
  static float WeaponDamage(int weaponCode);

 private:
  void TurnToward(const Quat& goal);
  void StopWaypointPause();
  float AgentSpeed() const;

  float m_maxHealth = 100;
  AudioSource* m_audioSource = nullptr;
  ThirdPersonCharacter* m_player = nullptr;
  bool m_frightened = false;
  ScoresControl* m_scoresControl = nullptr;
  NavMeshAgent* m_agent = nullptr;
  Transform* m_playerTransform = nullptr;
  Animator* m_animator = nullptr;
  int m_waypointIndex = 0;
  bool m_engaged = false;
  bool m_waitingAtWaypoint = false;
  RoutineHandle m_waypointRoutine;
  Vec3 m_chaseTarget{0, 0, 0};  // where the player stood when the chase was last planned
  Handle<GameObject> m_mainCamera;  // found once; the health bar faces it
};

}  // namespace rb
