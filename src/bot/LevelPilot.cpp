#include "bot/LevelPilot.h"

#include <algorithm>
#include <cmath>

#include "level/ChestScript.h"
#include "level/HealPlaceScript.h"
#include "level/LevelLookup.h"
#include "level/SantaGirlScript.h"
#include "level/ScoresControl.h"
#include "level/TeacherAI.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/Navigation.h"
#include "state/GameNames.h"

namespace rb {

namespace {

// Paths are planned at this period, not every frame: the corridor barely changes in 0.25 s.
constexpr double kPlanPeriod = 0.25;
constexpr double kTargetPeriod = 0.25;
// Path distances are worked out for this many of the nearest enemies only; the rest are far.
constexpr std::size_t kPathedEnemies = 10;
// The weapon's volume reaches about 1.45 m ahead of the player's centre; the enemy's body is
// 0.45 m thick. Closer than this, facing it, a swing lands.
constexpr float kReach = 1.5f;
constexpr float kReachAngle = 40;
// Heading this many degrees left of the target puts it in front of the weapon.
constexpr float kAimRight = 15;
// A facing fighter this close can strike within the next swing's time.
constexpr float kStrikeRange = 2.6f;
constexpr float kLightCost = 20;
// Standing this far straight behind a patrolling enemy keeps the player in its blind cone
// while the last steps close in.
constexpr float kBehind = 1.1f;
// Loot closer than this (straight line) is worth a detour when nothing threatens.
constexpr float kLootDetour = 6;
// A facing fighter closer than this can strike: no detours, no turning the back.
constexpr float kThreatRange = 3.5f;
// No fighter nearer than this while the bot watches a reward video (10 s of standing still).
constexpr float kVideoSafeRange = 16;
// Health shares: below the first the bot looks for healing; at a heal place it watches the
// video below the second.
constexpr float kSeekHealing = 0.45f;
constexpr float kUseHealPlace = 0.75f;
// Solid bodies nearer than this are steered around.
constexpr float kAvoidRange = 1.6f;
// No more than this progress in kStuckWindow seconds while walking counts as stuck.
constexpr float kStuckDistance = 0.6f;
constexpr double kStuckWindow = 1.5;
constexpr double kDetourSeconds = 0.8;
// Interface presses are spaced like a person's taps.
constexpr double kClickGap = 0.4;
constexpr double kSettleSeconds = 0.3;
// The defeat window shows 7 + 15 s after the fatal blow; past this the bot leaves by itself.
constexpr double kDefeatPatience = 30;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Flat(a - b)); }

bool Active(const GameObject* o) { return o && o->activeInHierarchy(); }

GameObject* Child(GameObject* parent, std::string_view path) {
  if (!parent) return nullptr;
  Transform* t = parent->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

float PathLength(const std::vector<Vec3>& corners) {
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i)
    length += glm::length(corners[i] - corners[i - 1]);
  return length;
}

}  // namespace

LevelPilot::LevelPilot(Engine& engine, BotPolicy policy, std::mt19937& random)
    : m_engine(engine), m_hands(engine), m_policy(policy), m_random(random) {
  m_start = engine.time().GameTime();
}

void LevelPilot::Tick() {
  Scene& scene = m_engine.scene();
  ScoresControl* hub = FindLevelHub(scene);
  ThirdPersonCharacter* player = FindLevelPlayer(scene);
  if (!hub || !player) return m_hands.LetGo();
  if (m_hands.HandleAdvert()) return m_hands.LetGo();
  // The first frames run the level's start sequences (windows hidden, counters set): nothing
  // on screen means anything yet.
  if (m_engine.time().GameTime() - m_start < kSettleSeconds) return m_hands.LetGo();
  Scan();
  NoteResult(*hub, *player);
  if (HandleWindows(*hub, *player)) return m_hands.LetGo();
  if (m_result.known && !m_result.won) return m_hands.LetGo();
  if (m_policy == BotPolicy::Masher) return Mash(*player);
  Play(*hub, *player);
}

void LevelPilot::Scan() {
  m_enemies.clear();
  m_pickups.clear();
  m_healPlaces.clear();
  m_chests.clear();
  m_bodies.clear();
  m_captivesHeld = 0;
  for (const auto& each : m_engine.scene().Objects()) {
    GameObject& o = *each;
    if (!o.activeInHierarchy() || o.IsDestroyPending()) continue;
    const Vec3 p = o.transform().Position();
    if (TeacherAI* enemy = o.GetComponent<TeacherAI>()) {
      if (!enemy->isDead) {
        m_enemies.push_back(enemy);
        m_bodies.push_back(p);
      }
    } else if (SantaGirlScript* captive = o.GetComponent<SantaGirlScript>()) {
      m_hasCaptives = true;
      if (!captive->released()) m_captivesHeld++;
      m_bodies.push_back(p);
    } else if (o.GetComponent<HealPlaceScript>()) {
      m_healPlaces.push_back(&o);
    } else if (o.GetComponent<ChestScript>()) {
      m_chests.push_back(&o);
    } else if (o.CompareTag(tags::kHPHeart) || o.CompareTag(tags::kCandy)) {
      m_pickups.push_back({p, true});
    } else if (o.CompareTag(tags::kDonut) || o.CompareTag(tags::kMoney70) ||
               o.CompareTag(tags::kMoney150) || o.CompareTag(tags::kMoney300)) {
      m_pickups.push_back({p, false});
    }
  }
}

void LevelPilot::NoteResult(ScoresControl& hub, ThirdPersonCharacter& player) {
  if (m_result.known) return;
  const double now = m_engine.time().GameTime();
  const bool won = hub.enemiesNumber <= 0 || (m_hasCaptives && hub.girlsNumber <= 0) ||
                   Active(hub.victoryWindow);
  const bool lost = player.m_HP <= 0 || Active(hub.defeatWindow) || m_givingUp;
  if (!won && !lost) return;
  m_result = {true, won && !lost, now - m_start, player.m_HP};
}

bool LevelPilot::HandleWindows(ScoresControl& hub, ThirdPersonCharacter& player) {
  const double now = m_engine.time().GameTime();
  const bool pause = Active(hub.pauseWindow);
  const bool victory = Active(hub.victoryWindow);
  const bool defeat = Active(hub.defeatWindow);
  if (!m_givingUp && !m_result.known && now - m_start > kGiveUpSeconds) {
    m_givingUp = true;
    m_result = {true, false, now - m_start, player.m_HP};
  }
  // A loss whose defeat window never comes (no blow took the last health) is left the same way.
  if (m_result.known && !m_result.won && now - m_start - m_result.seconds > kDefeatPatience)
    m_givingUp = true;
  if (now < m_nextClick) return pause || victory || defeat;
  if (m_givingUp && !victory && !defeat) {
    // Out through the pause window, as a player who gives up would.
    if (pause ? m_hands.Click(Child(hub.pauseWindow, "MenuButton"))
              : m_hands.Click(Child(&hub.gameObject(), "HUD/PauseButton")))
      m_nextClick = now + kClickGap;
    return true;
  }
  if (pause) {
    if (m_hands.Click(Child(hub.pauseWindow, "ContinueButton"))) m_nextClick = now + kClickGap;
    return true;
  }
  if (victory) {
    // Take the double reward when it is offered, then collect.
    if (Active(hub.doubleRewardButton) && m_doubleRewardAt < 0) {
      if (m_hands.Click(hub.doubleRewardButton)) m_doubleRewardAt = now;
    } else if (m_doubleRewardAt < 0 || !Active(hub.doubleRewardButton) ||
               now - m_doubleRewardAt > 1.5) {
      m_hands.Click(Child(hub.victoryWindow, "MenuButton"));
    }
    m_nextClick = now + kClickGap;
    return true;
  }
  if (defeat) {
    if (m_hands.Click(Child(hub.defeatWindow, "MenuButton"))) m_nextClick = now + kClickGap;
    return true;
  }
  return false;
}

void LevelPilot::ChooseTargetNow(ThirdPersonCharacter& player) {
  const Vec3 me = player.transform().Position();
  std::vector<std::size_t> order(m_enemies.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return glm::length(m_enemies[a]->transform().Position() - me) <
           glm::length(m_enemies[b]->transform().Position() - me);
  });
  std::vector<EnemyView> views(m_enemies.size());
  std::vector<Vec3> corners;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    TeacherAI& e = *m_enemies[order[rank]];
    EnemyView& v = views[order[rank]];
    const Vec3 p = e.transform().Position();
    if (rank < kPathedEnemies) {
      corners.clear();
      const bool complete = m_engine.navigation().FindPath(me, p, corners);
      v.pathDistance = corners.empty() ? -1
                       : complete      ? PathLength(corners)
                                       : PathLength(corners) + FlatDistance(corners.back(), p) * 4;
    } else {
      v.pathDistance = 1000 + glm::length(p - me);
    }
    v.guardsCaptive = e.guardsCaptive && e.captive && !e.captive->released();
    v.fighter = e.isFighter;
    v.facingPlayer = e.isFighter && e.engaged();
  }
  // Freeing every captive is quicker than clearing the level when fewer guards are left than
  // enemies; impossible when a held captive has no guard left alive.
  int guardKills = 0;
  bool everyCaptiveGuarded = true;
  for (const auto& each : m_engine.scene().Objects()) {
    SantaGirlScript* captive = each->GetComponent<SantaGirlScript>();
    if (!captive || captive->released()) continue;
    int guards = 0;
    for (TeacherAI* e : m_enemies) guards += e->guardsCaptive && e->captive == captive;
    everyCaptiveGuarded &= guards > 0;
    guardKills += guards;
  }
  const auto chosen = ChooseTarget(views, m_captivesHeld, everyCaptiveGuarded ? guardKills : 0);
  const bool guardsOnly = m_captivesHeld > 0 && everyCaptiveGuarded && guardKills > 0 &&
                          guardKills < static_cast<int>(m_enemies.size());
  m_killsLeft = guardsOnly ? guardKills : static_cast<int>(m_enemies.size());
  m_target = chosen ? &m_enemies[*chosen]->gameObject() : nullptr;
}

void LevelPilot::Play(ScoresControl& hub, ThirdPersonCharacter& player) {
  const double now = m_engine.time().GameTime();
  const Vec3 me = player.transform().Position();
  const float hpShare = player.m_MaxHP > 0 ? player.m_HP / player.m_MaxHP : 0;

  // The nearest fighter that faces the player: it decides whether there is time for anything.
  float threatDistance = 1e9f;
  for (TeacherAI* e : m_enemies)
    if (e->isFighter && e->engaged() && !e->gotHit)
      threatDistance = std::min(threatDistance, FlatDistance(e->transform().Position(), me));
  const bool calm = threatDistance > kThreatRange;
  // A video leaves the player standing defenceless for its whole length, in game time: only
  // with every fighter far off and none on the player's heels.
  bool safeForVideo = true;
  for (TeacherAI* e : m_enemies)
    if (e->isFighter &&
        (e->engaged() || FlatDistance(e->transform().Position(), me) < kVideoSafeRange))
      safeForVideo = false;

  if (now >= m_nextClick) {
    if (player.m_Donuts > 0 && player.m_Stamina < RecoverBelow(player.m_MaxStamina) &&
        m_hands.Click(hub.donutButton)) {
      m_nextClick = now + kClickGap;
    } else if (safeForVideo && Active(hub.healWindow) && hpShare < kUseHealPlace &&
               m_hands.Click(Child(hub.healWindow, "VideoButton"))) {
      m_nextClick = now + kClickGap;
    } else if (safeForVideo && Active(hub.chestWindow) &&
               m_hands.Click(Child(hub.chestWindow, "VideoButton"))) {
      m_nextClick = now + kClickGap;
    }
  }

  // Nearest loot; after the win only money still counts (picked up before the window shows).
  const Pickup* loot = nullptr;
  for (const Pickup& p : m_pickups)
    if (!loot || FlatDistance(p.position, me) < FlatDistance(loot->position, me)) loot = &p;

  if (m_result.known) {
    if (loot && FlatDistance(loot->position, me) < 15) return Walk(loot->position, 0.1f, true);
    return m_hands.LetGo();
  }

  // Hurt: a heart or candy, else a heal place (its video heals fully).
  if (hpShare < kSeekHealing && (calm || player.m_Stamina < 20)) {
    const Vec3* best = nullptr;
    float bestDistance = 1e9f;
    for (const Pickup& p : m_pickups)
      if (p.heals && FlatDistance(p.position, me) < bestDistance)
        best = &p.position, bestDistance = FlatDistance(p.position, me);
    Vec3 place;
    for (GameObject* h : m_healPlaces)
      if (FlatDistance(h->transform().Position(), me) < bestDistance)
        place = h->transform().Position(), best = &place, bestDistance = FlatDistance(place, me);
    if (best) return Walk(*best, 0.3f, calm);
  }

  if (calm && loot && FlatDistance(loot->position, me) < kLootDetour)
    return Walk(loot->position, 0.1f, false);

  if (now >= m_nextTargetChoice || !m_target) {
    ChooseTargetNow(player);
    m_nextTargetChoice = now + kTargetPeriod;
  }
  // The last kill ends the level: money and chests still lying about are fetched first, while
  // nothing threatens (only money taken before the victory window counts).
  if (calm && m_killsLeft == 1) {
    const Pickup* money = nullptr;
    for (const Pickup& p : m_pickups)
      if (!p.heals && (!money || FlatDistance(p.position, me) < FlatDistance(money->position, me)))
        money = &p;
    if (money) return Walk(money->position, 0.1f, true);
    if (safeForVideo && !m_chests.empty())
      return Walk(m_chests.front()->transform().Position(), 0.3f, true);
  }
  GameObject* targetObject = m_target.Get();
  TeacherAI* target = targetObject ? targetObject->GetComponent<TeacherAI>() : nullptr;
  if (!target || target->isDead) {
    m_target = nullptr;
    // Nothing left to fight that can be reached: sweep up loot and chests.
    if (loot) return Walk(loot->position, 0.1f, true);
    if (safeForVideo && !m_chests.empty())
      return Walk(m_chests.front()->transform().Position(), 0.3f, true);
    return m_hands.LetGo();
  }

  const Vec3 tp = target->transform().Position();
  const float d = FlatDistance(tp, me);
  const Vec3 toTarget = Flat(tp - me);

  // Fighters whose blow can land now: engaged, not staggered, close and facing the player.
  // Their attack volume strikes on contact, whatever they are doing, but a blow that meets a
  // swing is lost (and costs them their cooldown), so the bot swings before they arrive.
  TeacherAI* nearestStriker = nullptr;
  int strikers = 0;
  for (TeacherAI* e : m_enemies) {
    if (!e->isFighter || !e->engaged() || e->gotHit) continue;
    const Vec3 ep = e->transform().Position();
    const float ed = FlatDistance(ep, me);
    if (ed > kStrikeRange || glm::dot(Flat(e->transform().Forward()), Flat(me - ep)) < 0) continue;
    strikers++;
    if (!nearestStriker || ed < FlatDistance(nearestStriker->transform().Position(), me))
      nearestStriker = e;
  }

  const bool tired = player.m_Stamina < kLightCost;
  if (!player.m_Attacking && (tired || (player.m_Hurt && strikers > 1)) && strikers > 0) {
    // Nothing can be swung (no stamina, or blows keep the player staggered): back away from
    // them until stamina is back or the reaction is over.
    Vec3 away(0);
    for (TeacherAI* e : m_enemies)
      if (e->isFighter && e->engaged() && !e->gotHit)
        away += Flat(me - e->transform().Position()) /
                std::max(0.2f, FlatDistance(me, e->transform().Position()));
    return Steer(glm::length(away) > 1e-3f ? away : -toTarget, player.m_Stamina > 0);
  }

  // Who to face: the target when it is in reach or nobody threatens, else the nearest striker.
  TeacherAI* faced = d <= kReach || !nearestStriker ? target : nearestStriker;
  const Vec3 fp = faced->transform().Position();
  const float fd = FlatDistance(fp, me);
  const Vec3 toFaced = Flat(fp - me);
  // The weapon sits in the right hand: a target a little to the right is hit squarely.
  const float off = YawBetween(player.transform().Forward(), toFaced);
  SwingSituation sw;
  sw.stamina = player.m_Stamina;
  sw.maxStamina = player.m_MaxStamina;
  sw.swinging = player.m_Attacking;
  sw.hurt = player.m_Hurt;
  sw.inReach = fd <= kReach && off > -kReachAngle / 2 && off < kReachAngle;
  sw.threatClose = strikers > 0;
  sw.targetFacing = faced->isFighter && faced->engaged() && !faced->gotHit;
  switch (ChooseSwing(sw)) {
    case Swing::Heavy: m_hands.Press("Attack2"); break;
    case Swing::Light: m_hands.Press("Attack"); break;
    case Swing::None: break;
  }

  if (fd > kReach) {
    if (faced != target || strikers > 0) return Steer(toFaced, false);
    // A target that does not watch the player is walked up to from behind.
    Vec3 goal = tp;
    if (!target->engaged() && !target->gotHit && d > kBehind + 0.3f) {
      const Vec3 back = Flat(target->transform().Forward());
      if (glm::length(back) > 1e-3f) goal = tp - glm::normalize(back) * kBehind;
    }
    return Walk(goal, 0.25f, calm && d > 8);
  }
  const float c = std::cos(glm::radians(-kAimRight)), sn = std::sin(glm::radians(-kAimRight));
  const Vec3 heading(toFaced.x * c + toFaced.z * sn, 0, -toFaced.x * sn + toFaced.z * c);
  Steer(heading * (fd < 1.0f ? 0.3f : 1.0f), false);
}

void LevelPilot::Mash(ThirdPersonCharacter& player) {
  const Vec3 me = player.transform().Position();
  TeacherAI* nearest = nullptr;
  for (TeacherAI* e : m_enemies)
    if (!nearest || FlatDistance(e->transform().Position(), me) <
                        FlatDistance(nearest->transform().Position(), me))
      nearest = e;
  if (!nearest) return m_hands.LetGo();
  m_hands.Press("Attack");
  Walk(nearest->transform().Position(), 0.9f, false);
}

void LevelPilot::Walk(Vec3 goal, float arrive, bool mayRun) {
  const double now = m_engine.time().GameTime();
  const Scene& scene = m_engine.scene();
  GameObject* playerObject = scene.FindWithTag(tags::kPlayer);
  ThirdPersonCharacter* player = FindLevelPlayer(m_engine.scene());
  if (!playerObject || !player) return;
  const Vec3 me = playerObject->transform().Position();

  if (now >= m_nextPlan || glm::length(goal - m_pathGoal) > 1.0f) {
    m_path.clear();
    m_engine.navigation().FindPath(me, goal, m_path);
    m_corner = m_path.size() > 1 ? 1 : 0;
    m_pathGoal = goal;
    m_nextPlan = now + kPlanPeriod;
  }
  while (m_corner + 1 < m_path.size() && FlatDistance(m_path[m_corner], me) < 0.5f) m_corner++;
  const Vec3 aim = m_path.empty() ? goal : m_path[m_corner];
  if (FlatDistance(goal, me) < arrive) return Steer(Vec3(0), false);

  // Stuck: barely moved for a while although walking. Step aside (and hop) in a random
  // direction, then plan again from wherever that leads.
  if (now - m_lastWalk > 0.2) {  // walking resumed after doing something else
    m_progressFrom = me;
    m_progressSince = now;
  } else if (now - m_progressSince > kStuckWindow) {
    if (FlatDistance(me, m_progressFrom) < kStuckDistance && now >= m_detourUntil) {
      // First hop straight on (a ledge the mesh steps over but the body does not), then try
      // ever wider random ways round, back to straight on after a few.
      std::uniform_real_distribution<float> side(50.0f + 25.0f * (m_stuck % 4),
                                                 80.0f + 30.0f * (m_stuck % 4));
      std::bernoulli_distribution left(0.5);
      const float angle =
          m_stuck % 4 == 0 ? 0.0f : glm::radians(side(m_random) * (left(m_random) ? -1.0f : 1.0f));
      m_stuck++;
      const Vec3 d =
          glm::length(Flat(aim - me)) > 1e-3f ? glm::normalize(Flat(aim - me)) : kForward;
      m_detour = Vec3(d.x * std::cos(angle) + d.z * std::sin(angle), 0,
                      -d.x * std::sin(angle) + d.z * std::cos(angle));
      m_detourUntil = now + kDetourSeconds;
      m_nextPlan = m_detourUntil;
      m_hands.Press("Jump");
    } else if (FlatDistance(me, m_progressFrom) >= 2 * kStuckDistance)
      m_stuck = 0;
    m_progressFrom = me;
    m_progressSince = now;
  }
  m_lastWalk = now;
  const Vec3 direction = now < m_detourUntil ? m_detour : aim - me;
  const float remaining =
      m_path.empty() ? FlatDistance(goal, me)
                     : FlatDistance(aim, me) +
                           PathLength(std::vector<Vec3>(m_path.begin() + m_corner, m_path.end()));
  const bool run = mayRun && remaining > 6 && player->m_Stamina > 0.6f * player->m_MaxStamina;
  Steer(direction, run);
}

void LevelPilot::Steer(Vec3 direction, bool run) {
  const Scene& scene = m_engine.scene();
  GameObject* playerObject = scene.FindWithTag(tags::kPlayer);
  if (!playerObject) return;
  const Vec3 me = playerObject->transform().Position();
  Vec3 dir = Flat(direction);
  const float strength = std::min(1.0f, glm::length(dir));
  if (glm::length(dir) > 1e-3f) {
    dir = glm::normalize(dir);
    // Solid bodies ahead (enemies, captives) are passed on their far side.
    const GameObject* target = m_target.Get();
    const Vec3 tp = target ? target->transform().Position() : Vec3(1e9f);
    Vec3 push(0);
    for (const Vec3& b : m_bodies) {
      const Vec3 off = Flat(b - me);
      const float dist = glm::length(off);
      if (dist < 1e-3f || dist > kAvoidRange || glm::length(b - tp) < 0.05f) continue;
      if (glm::dot(off, dir) <= 0) continue;
      Vec3 side(-dir.z, 0, dir.x);
      if (glm::dot(side, off) > 0) side = -side;
      push += side * (kAvoidRange - dist) * 1.5f;
    }
    dir = glm::normalize(dir + push);
  }
  GameObject* camera = scene.FindWithTag(tags::kMainCamera);
  const Vec3 forward = camera ? camera->transform().Forward() : kForward;
  const Vec3 right = camera ? camera->transform().Right() : kRight;
  const Vec2 stick = StickFromCamera(forward, right, dir) * strength;
  const float yaw = YawBetween(forward, dir);
  // Turn the view toward the way the player goes, so running (always camera-forward) and
  // watching both work; a small error is left alone.
  const float look = std::abs(yaw) < 15 || strength == 0 ? 0 : std::clamp(yaw / 90.0f, -0.6f, 0.6f);
  m_hands.Stick(stick.x, stick.y, look);
  m_hands.Hold("Run", run && strength > 0 && std::abs(yaw) < 25);
}

}  // namespace rb
