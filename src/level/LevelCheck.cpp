#include "level/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "level/ChestScript.h"
#include "level/HealPlaceScript.h"
#include "level/SantaGirlScript.h"
#include "level/ScoresControl.h"
#include "level/TeacherAI.h"
#include "level/ThirdPersonCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Assets.h"
#include "state/GameNames.h"

namespace rb {

namespace {

// Two bodies closer than their radii across and this much in height start inside each other.
constexpr float kBodyOverlapHeight = 1.0f;
// An object this close to its navmesh point needs no line of sight to it.
constexpr float kOnTheSpot = 0.05f;

constexpr std::string_view kPickupTags[] = {tags::kDonut,   tags::kHPHeart,  tags::kCandy,
                                            tags::kMoney70, tags::kMoney150, tags::kMoney300};

// The scene is checked as built, before it wakes, so the flags of the whole chain count.
bool ActiveInTree(const GameObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->Parent())
    if (!t->gameObject().activeSelf()) return false;
  return true;
}

// Walls and floors: what the navmesh is built from, which is also what nothing may stand in.
bool IsWall(const Collider& collider) { return NavMeshSource::IsStatic(collider); }

float BodyRadius(const GameObject& object) {
  for (const CapsuleCollider* c : object.GetComponents<CapsuleCollider>()) {
    if (c->isTrigger()) continue;
    const Vec3 scale = object.transform().LossyScale();
    return c->radius() * std::max(std::abs(scale.x), std::abs(scale.z));
  }
  return 0;
}

std::string Metres(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f m", value);
  return text;
}

// An object the placement checks look at, taken from the scene as built: once it wakes, its
// agent has already snapped it onto the navmesh.
struct Spot {
  std::string path;
  Vec3 position{0, 0, 0};
  bool standing = true;  // stands in the level (walls and floor apply); marks only get walked to
  float bodyRadius = 0;  // solid bodies: the player, enemies and captives
  const GameObject* object = nullptr;  // in the built scene; only while it is being read
};

class Checker {
 public:
  Checker(Engine& engine, int level)
      : m_engine(engine), m_level(level), m_name(scenes::LevelScene(level)) {}

  std::vector<std::string> Run() {
    {
      std::unique_ptr<Scene> plan = m_engine.assets().BuildScene(m_name);
      if (!plan) {
        Fail("", "the scene cannot be built");
        return m_lines;
      }
      // Without its hub or its player the level's components cannot wake.
      if (!Structure(*plan)) return m_lines;
    }
    if (!m_engine.LoadSceneNow(m_name)) {
      Fail("", "the scene cannot be loaded");
      return m_lines;
    }
    Placement();
    return m_lines;
  }

 private:
  void Fail(const std::string& path, const std::string& why) {
    m_lines.push_back("Level \"" + m_name + "\": " + (path.empty() ? "" : path + ": ") + why);
  }

  Spot& Add(const GameObject& object, bool standing) {
    for (Spot& s : m_spots)
      if (s.object == &object) return s;
    m_spots.push_back({object.Path(), object.transform().Position(), standing,
                       standing ? BodyRadius(object) : 0, &object});
    return m_spots.back();
  }

  // Returns whether the scene can wake: it has its hub and its player.
  bool Structure(Scene& plan) {
    const ScoresControl* hub = nullptr;
    bool misnamedHub = false;  // or a second one: either would wake without its widgets
    const GameObject* player = nullptr;
    int enemies = 0, guardedCaptives = 0;
    for (const auto& owned : plan.Objects()) {
      const GameObject& o = *owned;
      if (!ActiveInTree(o)) continue;
      if (const auto* controller = o.GetComponent<ScoresControl>()) {
        if (o.name() != objects::kLevelHub) {
          Fail(o.Path(), "the level controller's object must be named Canvas");
          misnamedHub = true;
        } else if (hub) {
          Fail(o.Path(), "a second level controller");
          misnamedHub = true;
        } else {
          hub = controller;
          if (controller->levelNumber != m_level)
            Fail(o.Path(), "levelNumber is " + std::to_string(controller->levelNumber) + ", not " +
                               std::to_string(m_level));
        }
      }
      if (o.CompareTag(tags::kPlayer)) {
        if (player) {
          Fail(o.Path(), "a second object tagged Player");
        } else if (!o.GetComponent<ThirdPersonCharacter>()) {
          Fail(o.Path(), "tagged Player but carries no ThirdPersonCharacter");
        } else {
          player = &o;
          m_start = &Add(o, true) - m_spots.data();
        }
      }
      if (const auto* enemy = o.GetComponent<TeacherAI>()) {
        enemies++;
        CheckEnemy(o, *enemy);
      }
      if (const auto* captive = o.GetComponent<SantaGirlScript>()) {
        if (!captive->guards.empty()) guardedCaptives++;
        CheckCaptive(o, *captive);
      }
      const bool pickup = std::any_of(std::begin(kPickupTags), std::end(kPickupTags),
                                      [&](std::string_view tag) { return o.CompareTag(tag); });
      if (pickup || o.GetComponent<ChestScript>() || o.GetComponent<HealPlaceScript>())
        Add(o, true);
    }
    if (!hub && !misnamedHub) Fail(std::string(objects::kLevelHub), "missing: no level controller");
    if (!player) Fail("", "no player: no object tagged Player with a ThirdPersonCharacter");
    if (enemies == 0 && guardedCaptives == 0)
      Fail("", "no enemy and no guarded captive: the level cannot be won");
    return hub && !misnamedHub && player;
  }

  void CheckEnemy(const GameObject& o, const TeacherAI& enemy) {
    Add(o, true);
    for (const GameObject* w : enemy.waypoints)
      if (w) Add(*w, false);
    if (enemy.refugePoint) Add(*enemy.refugePoint, false);
    // A frightened fleer runs for its refuge: without one it has nowhere to go.
    if (!enemy.isFighter && !enemy.isPrayer && !enemy.refugePoint)
      Fail(o.Path(), "a fleer without a refugePoint");
    if (!enemy.guardsCaptive) return;
    if (!enemy.captive) {
      Fail(o.Path(), "guards a captive but names none");
      return;
    }
    const auto& guards = enemy.captive->guards;
    if (std::find(guards.begin(), guards.end(), &o) == guards.end())
      Fail(o.Path(), "guards " + enemy.captive->gameObject().Path() + ", which does not list it");
  }

  // Only the guards' count releases a captive, so every listed guard must be a live enemy
  // naming it, each listed once.
  void CheckCaptive(const GameObject& o, const SantaGirlScript& captive) {
    Add(o, true);
    const auto& guards = captive.guards;
    for (std::size_t i = 0; i < guards.size(); ++i) {
      const GameObject* g = guards[i];
      if (!g) {
        Fail(o.Path(), "lists a guard that does not exist");
        continue;
      }
      if (std::find(guards.begin(), guards.begin() + i, g) != guards.begin() + i) {
        Fail(o.Path(), "lists " + g->Path() + " twice");
        continue;
      }
      const auto* enemy = g->GetComponent<TeacherAI>();
      if (!enemy) {
        Fail(o.Path(), "lists " + g->Path() + ", which is no enemy");
      } else if (!ActiveInTree(*g)) {
        Fail(o.Path(), "lists " + g->Path() + ", which is inactive");
      } else if (enemy->guardsCaptive && !enemy->captive) {
        // Said once, on the guard's side.
      } else if (!enemy->guardsCaptive || enemy->captive != &captive) {
        Fail(o.Path(), "lists " + g->Path() + ", which does not guard it");
      }
    }
  }

  const Collider* FirstWall(const std::vector<RaycastHit>& hits) const {
    for (const RaycastHit& h : hits)
      if (IsWall(*h.collider)) return h.collider;
    return nullptr;
  }

  // Whether the object stands inside a wall or off the floor; says so when it does.
  bool Stuck(const Spot& s) {
    const Physics& physics = m_engine.physics();
    const Vec3 probe = s.position + Vec3(0, LevelCheck::kProbeHeight, 0);
    for (const Collider* c : physics.OverlapSphere(probe, LevelCheck::kProbeRadius)) {
      if (!IsWall(*c)) continue;
      Fail(s.path, "inside " + c->gameObject().Path());
      return true;
    }
    if (FirstWall(physics.RaycastAll(probe, Vec3(0, -1, 0), LevelCheck::kFloorReach))) return false;
    Fail(s.path, "no floor under it");
    return true;
  }

  void Reach(const Spot& s, const Vec3* start) {
    const Navigation& nav = m_engine.navigation();
    Vec3 onMesh;
    if (!nav.SamplePosition(s.position, LevelCheck::kNavSnap, onMesh)) {
      Fail(s.path, "off the navmesh (none within " + Metres(LevelCheck::kNavSnap) + ")");
      return;
    }
    // The nearest mesh point may lie across a thin wall from a walled-in object.
    const Vec3 lift(0, LevelCheck::kProbeHeight, 0);
    const Vec3 across = onMesh - s.position;
    const float gap = glm::length(across);
    if (gap > kOnTheSpot) {
      const auto hits = m_engine.physics().RaycastAll(s.position + lift, across, gap);
      if (const Collider* wall = FirstWall(hits)) {
        Fail(s.path, "walled off from the navmesh by " + wall->gameObject().Path());
        return;
      }
    }
    std::vector<Vec3> corners;
    if (start && !nav.FindPath(*start, onMesh, corners))
      Fail(s.path, "not reachable from the player's start");
  }

  void Placement() {
    std::vector<bool> stuck(m_spots.size(), false);
    for (std::size_t i = 0; i < m_spots.size(); ++i)
      if (m_spots[i].standing) stuck[i] = Stuck(m_spots[i]);

    const Navigation& nav = m_engine.navigation();
    const Spot& player = m_spots[m_start];
    Vec3 start;
    bool haveStart = false;
    if (!nav.HasNavMesh()) {
      Fail("", "no navmesh: nothing to walk on");
    } else if (!stuck[m_start]) {
      haveStart = nav.SamplePosition(player.position, LevelCheck::kNavSnap, start);
      if (!haveStart) Fail(player.path, "the player's start is off the navmesh");
    }
    if (nav.HasNavMesh())
      for (std::size_t i = 0; i < m_spots.size(); ++i)
        if (i != m_start && !stuck[i]) Reach(m_spots[i], haveStart ? &start : nullptr);

    for (std::size_t i = 0; i < m_spots.size(); ++i) {
      const Spot& a = m_spots[i];
      if (a.bodyRadius <= 0) continue;
      for (std::size_t j = i + 1; j < m_spots.size(); ++j) {
        const Spot& b = m_spots[j];
        if (b.bodyRadius <= 0) continue;
        const Vec3 d = b.position - a.position;
        if (std::hypot(d.x, d.z) < a.bodyRadius + b.bodyRadius &&
            std::abs(d.y) < kBodyOverlapHeight)
          Fail(b.path, "starts inside " + a.path);
      }
    }
  }

  Engine& m_engine;
  int m_level;
  std::string m_name;
  std::vector<std::string> m_lines;
  std::vector<Spot> m_spots;
  std::size_t m_start = 0;  // the player's spot
};

}  // namespace

std::vector<std::string> LevelCheck::Run(Engine& engine, int level) {
  return Checker(engine, level).Run();
}

}  // namespace rb
