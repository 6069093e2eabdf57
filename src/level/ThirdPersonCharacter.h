#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace rb {

class Animator;
class AudioClip;
class AudioSource;
class ChestScript;
class HealPlaceScript;
class Rigidbody;
class ScoresControl;

/// The player's body in a level: moves by root motion, turns, jumps, swings its weapon at a
/// stamina cost, takes hits and collects pickups. Driven by ThirdPersonUserControl once a
/// physics step; reports to the level's ScoresControl for everything on screen.
class ThirdPersonCharacter : public Component {
 public:
  // Tuning.
  float m_MovingTurnSpeed = 360;
  float m_StationaryTurnSpeed = 180;
  float m_JumpPower = 12;
  float m_GravityMultiplier = 2;
  float m_RunCycleLegOffset = 0.2f;
  float m_MoveSpeedMultiplier = 70;
  float m_AnimSpeedMultiplier = 1;
  float m_GroundCheckDistance = 0.3f;

  // State other components read and write.
  int m_Donuts = 0;
  bool m_Running = false;
  ChestScript* m_CurrentChest = nullptr;
  HealPlaceScript* m_CurrentHealPlace = nullptr;
  float m_HP = 100;
  float m_Stamina = 100;
  float m_MaxHP = 100;
  float m_MaxStamina = 100;
  int m_LevelMoney = 0;
  GameObject* m_WeaponHitVolume = nullptr;
  bool m_Attacking = false;
  bool m_Hurt = false;
  AudioClip* m_StepSound = nullptr;
  AudioClip* m_SwingSound = nullptr;
  AudioClip* m_EatSound = nullptr;
  AudioClip* m_CoinSound = nullptr;
  GameObject* m_BatModel = nullptr;
  GameObject* m_AxeModel = nullptr;
  GameObject* m_MacheteModel = nullptr;
  GameObject* m_HammerModel = nullptr;
  GameObject* m_KatanaModel = nullptr;

  /// Once a physics step: a world-space move (clamped to length 1) and whether jump was
  /// pressed since the last step.
  void Move(Vec3 move, bool jump);
  /// Light swing request.
  void Attack();
  /// Heavy swing request.
  void Attack2();
  /// An enemy's attack volume touched the player.
  void GotHit(float enemyDamage);
  /// The eating sound, once, over whatever the source plays.
  void PlayEatSound();

  void Describe(Fields& f) override;
  /// Refuses a scene without the level's hub.
  std::string CheckData() const override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnAnimatorMove() override;
  void OnTriggerEnter(Collider& other) override;

  bool OnGround() const { return m_OnGround; }
  float TurnValue() const { return m_TurnValue; }
  float ForwardValue() const { return m_ForwardValue; }

 private:
  Routine SwingRoutine();
  Routine HeavySwingRoutine();
  Routine HitRoutine(float enemyDamage);
  void ProbeGround();
  void ApplyTurn();
  void GroundedStep(bool jump);
  void AirborneStep();
  void DriveAnimator(const Vec3& move);
  void PlaySwingSound();
  void SetWeaponVolume(bool active);

  ScoresControl* m_ScoresControl = nullptr;
  Rigidbody* m_Body = nullptr;
  Animator* m_Animator = nullptr;
  AudioSource* m_Audio = nullptr;
  bool m_OnGround = false;
  float m_BaseGroundCheckDistance = 0.3f;
  float m_TurnValue = 0;
  float m_ForwardValue = 0;
  Vec3 m_FloorNormal{0, 1, 0};
};

}  // namespace rb
