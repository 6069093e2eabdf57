/*
 * Turns movement input into the player's motion, and runs stamina, swings, hits taken and pickups.
 * Move probes the ground, turns the body, then jumps or falls and feeds the animator;
 * OnAnimatorMove turns the resulting animation displacement into body velocity. Swings and hits
 * are timed routines that share m_Attacking and m_Hurt, which decide what may start next. Changes
 * to health and level money are reported to the level's hub after the fields are updated.
 */
#include "level/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/LevelLookup.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Fields.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/GameNames.h"
#include "state/Money.h"
#include "state/SavedKeys.h"

namespace rb {

namespace {
constexpr float kLightSwingCost = 20;
// The threshold is lower than the cost, so a swing begun at 35 leaves stamina at -5, which takes
// half a second to regenerate to zero.
constexpr float kHeavySwingNeed = 35;
constexpr float kHeavySwingCost = 40;
constexpr float kRunDrain = 28;       // per second while running
constexpr float kRegeneration = 10;   // per second, always
constexpr float kWalkMultiplier = 70;
constexpr float kRunMultiplier = 100;
constexpr float kAnimatorDamp = 0.1f;
}  // namespace

void ThirdPersonCharacter::Describe(Fields& f) {
  f.Value("m_MovingTurnSpeed", m_MovingTurnSpeed);
  f.Value("m_StationaryTurnSpeed", m_StationaryTurnSpeed);
  f.Value("m_JumpPower", m_JumpPower);
  f.Value("m_GravityMultiplier", m_GravityMultiplier);
  f.Value("m_RunCycleLegOffset", m_RunCycleLegOffset);
  f.Value("m_MoveSpeedMultiplier", m_MoveSpeedMultiplier);
  f.Value("m_AnimSpeedMultiplier", m_AnimSpeedMultiplier);
  f.Value("m_GroundCheckDistance", m_GroundCheckDistance);
  f.Value("m_HP", m_HP);
  f.Value("m_Stamina", m_Stamina);
  f.Value("m_MaxHP", m_MaxHP);
  f.Value("m_MaxStamina", m_MaxStamina);
  f.Value("m_Donuts", m_Donuts);
  f.Value("m_Running", m_Running);
  f.Value("m_LevelMoney", m_LevelMoney);
  f.Value("m_Attacking", m_Attacking);
  f.Value("m_Hurt", m_Hurt);
  f.Ref("m_WeaponHitVolume", m_WeaponHitVolume);
  f.Ref("m_StepSound", m_StepSound);
  f.Ref("m_SwingSound", m_SwingSound);
  f.Ref("m_EatSound", m_EatSound);
  f.Ref("m_CoinSound", m_CoinSound);
  f.Ref("m_BatModel", m_BatModel);
  f.Ref("m_AxeModel", m_AxeModel);
  f.Ref("m_MacheteModel", m_MacheteModel);
  f.Ref("m_HammerModel", m_HammerModel);
  f.Ref("m_KatanaModel", m_KatanaModel);
}

// Asks for the hub but not for a player, since this component is the player.
std::string ThirdPersonCharacter::CheckData() const {
  return MissingLevelLinks(*this, true, false);
}

void ThirdPersonCharacter::Awake() {
  m_ScoresControl = FindLevelHub(scene());
  GameObject* models[] = {m_BatModel, m_AxeModel, m_MacheteModel, m_HammerModel, m_KatanaModel};
  for (GameObject* m : models)
    if (m) m->SetActive(false);
  int code = engine().settings().GetInt(keys::kWeaponType);
  // A saved code outside 0 to 4, or a model the scene left unset, leaves every weapon hidden.
  if (code >= 0 && code < static_cast<int>(std::size(models)) && models[code]) models[code]->SetActive(true);
}

void ThirdPersonCharacter::Start() {
  m_LevelMoney = 0;
  if (m_ScoresControl) m_ScoresControl->UpdateMoney();
  // The saved maxima replace whatever the scene supplied, and must be read before the current
  // values are filled from them.
  m_MaxHP = engine().settings().GetFloat(keys::kMaxPlayerHP);
  m_MaxStamina = engine().settings().GetFloat(keys::kMaxPlayerStamina);
  m_Stamina = m_MaxStamina;
  m_HP = m_MaxHP;
  m_Audio = gameObject().GetComponent<AudioSource>();
  m_Animator = gameObject().GetComponent<Animator>();
  m_Body = gameObject().GetComponent<Rigidbody>();
  SetWeaponVolume(false);
  // Physics may not tip the body over; turning is done on the transform in ApplyTurn.
  m_Body->FreezeRotation(true, true, true);
  // Jumping and falling overwrite m_GroundCheckDistance, so the scene's value is kept here to be
  // restored on the way down.
  m_BaseGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Update() {
  const float dt = engine().time().DeltaTime();
  // Once stamina is below zero the speed drops to walking, even with m_Running still set, until
  // regeneration lifts it back to zero.
  if (m_Running && m_Stamina >= 0) {
    m_MoveSpeedMultiplier = kRunMultiplier;
    m_Stamina -= kRunDrain * dt;
  } else {
    m_MoveSpeedMultiplier = kWalkMultiplier;
  }
  m_Stamina += kRegeneration * dt;
  if (m_Stamina >= m_MaxStamina) m_Stamina = m_MaxStamina;

  // The isPlaying test lets one step finish before the next begins, instead of restarting the clip
  // every frame.
  if (glm::length(m_Body->velocity()) > 1.0f && !m_Audio->isPlaying() && !m_Attacking && m_OnGround &&
      !m_Hurt) {
    m_Audio->clip = m_StepSound;
    m_Audio->Play();
  }
}

void ThirdPersonCharacter::Move(Vec3 move, bool jump) {
  // Diagonal input such as (1, 0, 1), length 1.41, is cut to 1, while a gentle push below 1 keeps
  // its strength.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  move = transform().InverseTransformDirection(move);
  // Must run before the projection and the branch below, which use the floor normal and m_OnGround
  // it sets.
  ProbeGround();
  move = ProjectOnPlane(move, m_FloorNormal);
  // In local space, straight ahead gives 0, right gives pi/2 and no input gives 0, so an idle
  // character does not turn.
  m_TurnValue = std::atan2(move.x, move.z);
  m_ForwardValue = move.z;
  ApplyTurn();
  if (m_OnGround)
    GroundedStep(jump);
  else
    AirborneStep();
  DriveAnimator(move);
}

void ThirdPersonCharacter::ProbeGround() {
  RaycastHit hit;
  // The ray starts 0.1 above the object's position, so it reaches m_GroundCheckDistance minus 0.1
  // below it.
  const Vec3 origin = transform().Position() + Vec3(0, 0.1f, 0);
  if (engine().physics().Raycast(origin, Vec3(0, -1, 0), m_GroundCheckDistance, hit)) {
    m_FloorNormal = hit.normal;
    m_OnGround = true;
  } else {
    m_OnGround = false;
    m_FloorNormal = kUp;
    m_Animator->SetApplyRootMotion(false);
  }
}

void ThirdPersonCharacter::ApplyTurn() {
  // Blends the two turn speeds by forward input: with 180 standing and 360 moving, 0.5 gives 270.
  // Backward input clamps to 0 and uses the stationary speed.
  float t = std::clamp(m_ForwardValue, 0.0f, 1.0f);
  float turnSpeed = m_StationaryTurnSpeed + (m_MovingTurnSpeed - m_StationaryTurnSpeed) * t;
  transform().Rotate(Vec3(0, m_TurnValue * turnSpeed * engine().time().DeltaTime(), 0));
}

void ThirdPersonCharacter::GroundedStep(bool jump) {
  // A jump is ignored unless the animator is in its "Grounded" state.
  if (!jump || !m_Animator->IsInState("Grounded")) return;
  Vec3 v = m_Body->velocity();
  m_Body->SetVelocity(Vec3(v.x, m_JumpPower, v.z));
  // Cleared at once so that DriveAnimator, later in the same Move, already shows the jump; the
  // shortened probe keeps the floor just left from counting as a landing.
  m_OnGround = false;
  m_Animator->SetApplyRootMotion(false);
  m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::AirborneStep() {
  const Vec3 gravity = engine().physics().gravity();
  // Only the part beyond ordinary gravity is added: a multiplier of 2 adds one more gravity
  // vector, 1 adds nothing.
  m_Body->AddForce(gravity * m_GravityMultiplier - gravity);
  // While rising, a 0.01 ray from 0.1 up ends above the feet and finds no floor at their level;
  // falling restores the full reach.
  m_GroundCheckDistance = m_Body->velocity().y < 0 ? m_BaseGroundCheckDistance : 0.01f;
}

void ThirdPersonCharacter::DriveAnimator(const Vec3& move) {
  const float dt = engine().time().DeltaTime();
  m_Animator->SetFloat("Forward", m_ForwardValue, kAnimatorDamp, dt);
  m_Animator->SetFloat("Turn", m_TurnValue, kAnimatorDamp, dt);
  m_Animator->SetBool("OnGround", m_OnGround);
  if (!m_OnGround) m_Animator->SetFloat("Jump", m_Body->velocity().y);
  float cycle = m_Animator->NormalizedTime() + m_RunCycleLegOffset;
  // Dropping whole loops leaves the phase of the run cycle: time 3.4 with offset 0.2 gives 0.6,
  // the second half, so the leg value is negated.
  cycle = std::clamp(cycle - std::floor(cycle), 0.0f, 1.0f);
  float leg = cycle < 0.5f ? m_ForwardValue : -m_ForwardValue;
  // Written only on the ground, so a jump keeps the leg it took off with.
  if (m_OnGround) m_Animator->SetFloat("JumpLeg", leg);
  m_Animator->SetSpeed(m_OnGround && glm::length(move) > 0 ? m_AnimSpeedMultiplier : 1.0f);
}

void ThirdPersonCharacter::OnAnimatorMove() {
  const float dt = engine().time().DeltaTime();
  // In the air the body keeps its own momentum, and a zero time step would divide by zero below.
  if (!m_OnGround || dt <= 0) return;
  // Displacement per frame becomes velocity: 0.001 over 0.02 s at multiplier 70 gives 3.5 units
  // per second. The vertical part stays with physics.
  Vec3 v = m_Animator->DeltaPosition() * m_MoveSpeedMultiplier / dt;
  v.y = m_Body->velocity().y;
  m_Body->SetVelocity(v);
}

void ThirdPersonCharacter::SetWeaponVolume(bool active) {
  if (m_WeaponHitVolume) m_WeaponHitVolume->SetActive(active);
}

void ThirdPersonCharacter::PlaySwingSound() {
  if (m_Audio->isPlaying()) return;
  m_Audio->clip = m_SwingSound;
  m_Audio->Play();
}

void ThirdPersonCharacter::Attack() {
  if (m_Attacking || m_Hurt || m_Stamina < kLightSwingCost) return;
  StartRoutine(SwingRoutine());
}

void ThirdPersonCharacter::Attack2() {
  if (m_Attacking || m_Hurt || m_Stamina < kHeavySwingNeed) return;
  StartRoutine(HeavySwingRoutine());
}

// The weapon volume is live only for the second half of the one-second swing. m_Attacking spans
// all of it, and enemies accept a weapon hit only while it is true.
Routine ThirdPersonCharacter::SwingRoutine() {
  m_Stamina -= kLightSwingCost;
  m_Attacking = true;
  m_Animator->SetBool("InAttack", true);
  co_await Seconds(0.5);
  PlaySwingSound();
  SetWeaponVolume(true);
  co_await Seconds(0.5);
  m_Animator->SetBool("InAttack", false);
  SetWeaponVolume(false);
  m_Attacking = false;
}

// The volume stays live from 0.3 s to the end at 1.8 s. The second swing sound, at 1.0 s, is
// skipped if the source is still playing.
Routine ThirdPersonCharacter::HeavySwingRoutine() {
  m_Stamina -= kHeavySwingCost;
  m_Attacking = true;
  m_Animator->SetBool("InAttack2", true);
  co_await Seconds(0.3);
  SetWeaponVolume(true);
  PlaySwingSound();
  co_await Seconds(0.7);
  PlaySwingSound();
  co_await Seconds(0.8);
  m_Animator->SetBool("InAttack2", false);
  SetWeaponVolume(false);
  m_Attacking = false;
}

void ThirdPersonCharacter::GotHit(float enemyDamage) {
  // A hit that arrives during a swing is dropped whole, with no damage and no stagger.
  if (m_Attacking) return;
  StartRoutine(HitRoutine(enemyDamage));
}

Routine ThirdPersonCharacter::HitRoutine(float enemyDamage) {
  // Blocks new swings and step sounds, but not further hits, which still take their damage.
  m_Hurt = true;
  m_HP -= enemyDamage;
  if (m_ScoresControl) m_ScoresControl->UpdatePlayerHP();
  if (m_HP <= 0) {
    m_Animator->SetBool("Death", true);
    if (m_ScoresControl) m_ScoresControl->StartDefeatCor();
  }
  m_Attacking = false;
  m_Animator->SetBool("InAttack", false);
  m_Animator->SetBool("InAttack2", false);
  SetWeaponVolume(false);
  m_Animator->SetBool("GotHitChar", true);
  co_await Seconds(0.7);
  m_Animator->SetBool("GotHitChar", false);
  SetWeaponVolume(false);
  m_Hurt = false;
}

void ThirdPersonCharacter::PlayEatSound() { m_Audio->PlayOneShot(m_EatSound); }

void ThirdPersonCharacter::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  // A pickup already taken in this step, or no hub to collect for (only in a scene built in
  // code: a loaded one is refused).
  if (o.IsDestroyPending() || !m_ScoresControl) return;
  if (o.CompareTag(tags::kDonut)) {
    m_Donuts += 1;
    m_ScoresControl->donutButton->SetActive(true);
    m_ScoresControl->donutCountText->SetText(std::to_string(m_Donuts));
    m_Audio->PlayOneShot(m_EatSound);
    Destroy(&o);
  }
  if (o.CompareTag(tags::kHPHeart)) {
    // Heals a third of the maximum without exceeding it: with a maximum of 90, 70 becomes 90, not
    // 100.
    m_HP = std::min(m_HP + m_MaxHP / 3, m_MaxHP);
    m_ScoresControl->UpdatePlayerHP();
    Destroy(&o);
  }
  if (o.CompareTag(tags::kCandy)) {
    m_HP = std::min(m_HP + m_MaxHP * 0.25f, m_MaxHP);
    m_ScoresControl->UpdatePlayerHP();
    Destroy(&o);
  }
  struct Coin {
    std::string_view tag;
    int amount;
  };
  // The tags name the coin's look; the amounts are what each coin is worth.
  static constexpr Coin kCoins[] = {
      {tags::kMoney70, 50}, {tags::kMoney150, 150}, {tags::kMoney300, 250}};
  for (const Coin& c : kCoins) {
    if (!o.CompareTag(c.tag)) continue;
    // The coin goes to this level's own count, which must be raised before the hub is told to
    // update its display.
    m_LevelMoney = AddMoney(m_LevelMoney, c.amount);
    m_ScoresControl->UpdateMoney();
    m_Audio->PlayOneShot(m_CoinSound);
    Destroy(&o);
  }
}

}  // namespace rb
