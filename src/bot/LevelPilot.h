#pragma once

#include <random>
#include <vector>

#include "bot/BotDecisions.h"
#include "bot/BotHands.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace rb {

class Engine;
class GameObject;
class ScoresControl;
class TeacherAI;
class ThirdPersonCharacter;

/// How the bot fights. `Masher` walks at the nearest enemy pressing Attack every frame and does
/// nothing else; tests use it to show that a level needs more than that.
enum class BotPolicy { Player, Masher };

/// Plays one level scene through BotHands: reads the scene (enemies, pickups, heal places, the
/// level's windows) and answers with stick, buttons and clicks. Made when the level scene
/// loads, dropped when it goes; Tick once a frame, before input publishes.
class LevelPilot {
 public:
  /// Game seconds after which a level counts as lost and is left through the pause window.
  static constexpr double kGiveUpSeconds = 600;

  struct Result {
    bool known = false;
    bool won = false;
    double seconds = 0;  ///< game time from the level's start to the win or the loss
    float hp = 0;        ///< the player's health at that moment
  };

  LevelPilot(Engine& engine, BotPolicy policy, std::mt19937& random);

  void Tick();
  const Result& result() const { return m_result; }
  /// True once the bot has tapped the double reward's video button.
  bool doubleRewardAsked() const { return m_doubleRewardAt >= 0; }

 private:
  struct Pickup {
    Vec3 position;
    bool heals = false;
  };
  struct Goal {
    bool active = false;
    Vec3 position{0};
  };

  bool HandleWindows(ScoresControl& hub, ThirdPersonCharacter& player);
  void NoteResult(ScoresControl& hub, ThirdPersonCharacter& player);
  void Play(ScoresControl& hub, ThirdPersonCharacter& player);
  void Mash(ThirdPersonCharacter& player);
  void ChooseTargetNow(ThirdPersonCharacter& player);
  /// Walks toward `goal` along the navmesh: replans a few times a second, steers around solid
  /// bodies, tries another way when stuck. `arrive` is the distance that counts as there.
  void Walk(Vec3 goal, float arrive, bool mayRun);
  void Steer(Vec3 direction, bool run);
  void Scan();

  Engine& m_engine;
  BotHands m_hands;
  BotPolicy m_policy;
  std::mt19937& m_random;
  double m_start = 0;
  Result m_result;

  // The scene as last seen (refreshed every frame: objects come and go).
  std::vector<TeacherAI*> m_enemies;
  std::vector<Pickup> m_pickups;
  std::vector<GameObject*> m_healPlaces;
  std::vector<GameObject*> m_chests;
  std::vector<Vec3> m_bodies;  // solid characters to steer around
  int m_captivesHeld = 0;
  bool m_hasCaptives = false;
  int m_killsLeft = 0;  // kills that still stand between the player and the win

  Handle<GameObject> m_target;
  double m_nextTargetChoice = 0;

  std::vector<Vec3> m_path;
  std::size_t m_corner = 0;
  Vec3 m_pathGoal{0};
  double m_nextPlan = 0;

  Vec3 m_progressFrom{0};
  double m_progressSince = 0;
  double m_detourUntil = 0;
  double m_lastWalk = 0;
  int m_stuck = 0;  // stuck spells in a row
  Vec3 m_detour{0};

  double m_nextClick = 0;
  double m_doubleRewardAt = -1;
  bool m_healing = false;
  bool m_givingUp = false;
};

}  // namespace rb
