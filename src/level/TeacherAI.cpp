#include "level/TeacherAI.h"

#include <algorithm>
#include <cmath>

#include "level/LevelLookup.h"
#include "level/SantaGirlScript.h"
#include "level/ScoresControl.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/core/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "state/GameNames.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {
constexpr float kRearCone = 160;        // degrees from straight ahead: beyond it, unseen
constexpr float kFightRange = 1.3f;
constexpr float kChaseSpeed = 3.5f;
constexpr float kPatrolSpeed = 2;
constexpr float kFleeSpeed = 5;
constexpr float kRefugeRange = 2;
constexpr float kWaypointReached = 0.2f;
constexpr float kRetargetDistance = 0.5f;  // metres the player moves before a chaser re-plans
constexpr double kStagger = 1.5;
constexpr double kBodyHides = 0.3;
constexpr double kRemoved = 8;
const Vec3 kDeathSpawnOffset{0, 2.3f, 0};
}  // namespace

float TeacherAI::WeaponDamage(int weaponCode) {
  switch (weaponCode) {
    case kBat: return 20;
    case kAxe: return 40;
    case kMachete: return 60;
    case kHammer: return 70;
    case kKatana: return 100;
    default: return 0;
  }
}

void TeacherAI::Describe(Fields& f) {
  f.Value("soundVolume", soundVolume);
  f.Ref("healthBar", healthBar);
  f.Ref("healthBarFill", healthBarFill);
  f.Value("enemyDamage", enemyDamage);
  f.Ref("prayClip", prayClip);
  f.Ref("body", body);
  f.Ref("engagedClip", engagedClip);
  f.Value("isPrayer", isPrayer);
  f.Value("isFighter", isFighter);
  f.Value("guardsCaptive", guardsCaptive);
  f.Ref("captive", captive);
  f.Value("noticeRadius", noticeRadius);
  f.Value("attackCooldown", attackCooldown);
  f.Ref("deathSpawnTemplate", deathSpawnTemplate);
  f.Value("health", health);
  f.Ref("refugePoint", refugePoint);
  f.RefList("waypoints", waypoints);
  f.Value("waypointPause", waypointPause);
  f.Value("gotHit", gotHit);
  f.Value("isDead", isDead);
}

std::string TeacherAI::CheckData() const { return MissingLevelLinks(*this, true, true); }

void TeacherAI::Awake() {
  m_maxHealth = health;
  if (healthBar) healthBar->SetActive(false);
  m_scoresControl = FindLevelHub(scene());
  if (m_scoresControl) m_scoresControl->enemiesNumber += 1;
}

void TeacherAI::Start() {
  m_audioSource = gameObject().GetComponent<AudioSource>();
  m_audioSource->SetVolume(soundVolume);
  // Found once for the level, not searched for by every enemy (LevelLinks).
  m_player = FindLevelPlayer(scene());
  m_frightened = false;
  isDead = false;
  m_agent = gameObject().GetComponent<NavMeshAgent>();
  m_animator = gameObject().GetComponent<Animator>();
  m_mainCamera = LevelLinks::Of(engine()).MainCamera(scene());
  if (!m_player) {
    // Only a scene built in code gets here (a loaded one is refused): an enemy with no one to
    // fight stands still.
    SetEnabled(false);
    return;
  }
  m_playerTransform = &m_player->transform();
}

float TeacherAI::AgentSpeed() const { return glm::length(m_agent->velocity()); }

void TeacherAI::TurnToward(const Quat& goal) {
  const Quat current = transform().Rotation();
  float dot = std::abs(glm::dot(current, goal));
  float theta = dot > 0.999999f ? 0.0f : glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
  if (theta == 0) {
    transform().SetRotation(goal);
    return;
  }
  // The step grows with the game clock: 5 degrees per frame for each second since launch.
  float t = std::min(1.0f, 5.0f * static_cast<float>(engine().time().GameTime()) / theta);
  transform().SetRotation(Slerp(current, goal, t));
}

void TeacherAI::StopWaypointPause() {
  if (m_waypointRoutine) StopRoutine(m_waypointRoutine);
  m_waypointRoutine = {};
}

void TeacherAI::Update() {
  const Vec3 me = transform().Position();
  const Vec3 playerPos = m_playerTransform->Position();

  // 1. The health bar faces the camera.
  if (healthBar && healthBar->activeSelf()) {
    if (GameObject* cam = m_mainCamera.Get()) {
      Vec3 dir = cam->transform().Position() - healthBar->transform().Position();
      healthBar->transform().SetRotation(LookRotation(dir, kUp));
    }
  }

  // 2. How far from straight ahead the player stands, in degrees. The game's rule is the acos of
  // the clamped cosine, and a player (almost) on the enemy's own spot, where the squared lengths
  // multiply to under 1e-15, counts as straight ahead: a fighter always notices him there. The
  // engine's Angle differs on both counts (atan2 of normalised vectors, which still finds a
  // direction for the tiniest offset and rounds differently near the 160-degree rear cone), so
  // a player at those edges would land on the other side of the rule.
  // Only a fighter close enough to notice needs it: the acos is worked out for those alone.
  const Vec3 v = playerPos - me;
  const Vec3 fwd = transform().Forward();
  auto angleToPlayer = [&v, &fwd] {
    const double lengths = std::sqrt(double(glm::dot(v, v)) * double(glm::dot(fwd, fwd)));
    if (lengths < 1e-15) return 0.0f;
    return static_cast<float>(
        glm::degrees(std::acos(std::clamp(double(glm::dot(v, fwd)) / lengths, -1.0, 1.0))));
  };

  // 3. Patrol.
  if (!m_engaged && !waypoints.empty() && !isDead && !m_frightened && !m_waitingAtWaypoint) {
    if (Distance(me, waypoints[m_waypointIndex]->transform().Position()) < kWaypointReached) {
      m_waypointIndex = (m_waypointIndex + 1) % static_cast<int>(waypoints.size());
      m_waypointRoutine = StartRoutine(WaitAtWaypoint());
    }
    if (!m_waitingAtWaypoint) {
      m_agent->SetDestination(waypoints[m_waypointIndex]->transform().Position());
      m_animator->SetFloat("WalkSpeed", AgentSpeed());
    }
  }

  // 4. Fighter.
  const float d = Distance(me, playerPos);
  if (d < noticeRadius && !isDead && isFighter && !gotHit && angleToPlayer() < kRearCone) {
    StopWaypointPause();
    m_engaged = true;
    m_waitingAtWaypoint = false;
    m_audioSource->clip = engagedClip;
    if (!m_audioSource->isPlaying()) m_audioSource->Play();
    if (d <= kFightRange) {
      TurnToward(LookRotation(Vec3(v.x, 0, v.z), kUp));
      m_animator->SetFloat("WalkSpeed", 0);
      m_animator->SetBool("TeacherFight", true);
      m_agent->SetEnabled(false);
    } else {
      m_animator->SetBool("TeacherFight", false);
      m_agent->SetEnabled(true);
      // The path is planned again only once the player has moved on: a crowd of chasers each
      // re-planning every frame toward a point a few centimetres away is most of their cost.
      if (!m_agent->hasPath() || Distance(playerPos, m_chaseTarget) > kRetargetDistance) {
        m_agent->SetDestination(playerPos);
        m_chaseTarget = playerPos;
      }
      m_agent->SetSpeed(kChaseSpeed);
      m_animator->SetFloat("WalkSpeed", AgentSpeed());
    }
  } else if (isFighter && !isDead && !gotHit) {
    m_agent->SetSpeed(kPatrolSpeed);
    m_engaged = false;
    m_animator->SetBool("TeacherFight", false);
  }

  // 5. Prayer.
  if (d < noticeRadius && !isDead && isPrayer && !isFighter && !gotHit) {
    m_engaged = true;
    m_waitingAtWaypoint = false;
    m_agent->SetEnabled(false);
    TurnToward(LookRotation(Vec3(v.x, 0, v.z), kUp));
    m_animator->SetBool("Pray", true);
  } else if (isPrayer && !isFighter) {
    m_frightened = false;
    m_animator->SetBool("Pray", false);
    m_engaged = false;
    m_agent->SetEnabled(true);
  }

  // 6. Fear sound.
  if (m_frightened && !isDead && engine().time().TimeScale() != 0 && !isFighter && !gotHit &&
      !m_audioSource->isPlaying()) {
    m_audioSource->clip = prayClip;
    m_audioSource->Play();
  }

  // 7. Fright.
  if (d < noticeRadius && !isDead && !isFighter && m_player->m_Attacking) {
    StopWaypointPause();
    m_waitingAtWaypoint = false;
    m_frightened = true;
  }

  // 8. Flight.
  if (!isPrayer && m_frightened && !isFighter && !gotHit) {
    if (refugePoint && Distance(me, refugePoint->transform().Position()) <= kRefugeRange) {
      m_animator->SetFloat("WalkSpeed", 0);
      m_animator->SetBool("Pray", true);
      m_agent->SetEnabled(false);
    } else if (refugePoint) {
      m_agent->SetDestination(refugePoint->transform().Position());
      m_agent->SetSpeed(kFleeSpeed);
      m_animator->SetFloat("WalkSpeed", AgentSpeed());
    }
  }
}

Routine TeacherAI::WaitAtWaypoint() {
  m_waitingAtWaypoint = true;
  m_animator->SetFloat("WalkSpeed", 0);
  co_await Seconds(waypointPause);
  m_animator->SetFloat("WalkSpeed", AgentSpeed());
  m_waitingAtWaypoint = false;
  m_waypointRoutine = {};
}

void TeacherAI::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(tags::kPlayerWeapon) && m_player->m_Attacking && !isDead)
    StartRoutine(GotHit());
}

Routine TeacherAI::GotHit() {
  health -= WeaponDamage(engine().settings().GetInt(keys::kWeaponType));
  if (health <= 0) {
    if (healthBar) healthBar->SetActive(false);
    isDead = true;
    m_animator->SetEnabled(false);
    if (deathSpawnTemplate)
      scene().Instantiate(*deathSpawnTemplate, transform().Position() + kDeathSpawnOffset, IdentityQuat());
    co_await Seconds(kBodyHides);
    if (body) body->SetActive(false);
    m_scoresControl->enemiesNumber -= 1;
    m_scoresControl->checkEnemiesNumber();
    if (guardsCaptive && captive) {
      captive->remainingGuards -= 1;
      captive->UpdateEnemies();
    }
    co_await Seconds(kRemoved);
    Destroy(&gameObject());
    co_return;
  }
  if (isDead) co_return;
  if (healthBar) {
    healthBar->SetActive(true);
    if (healthBarFill) healthBarFill->SetFillAmount(health / m_maxHealth);
  }
  gotHit = true;
  if (isFighter) m_animator->SetBool("TeacherFight", false);
  m_animator->SetBool("TeacherGotHit", true);
  co_await Seconds(kStagger);
  m_animator->SetBool("TeacherGotHit", false);
  gotHit = false;
}

}  // namespace rb
