// The crowd half of the navigation module: agents joining and leaving Detour's crowd, the
// crowd growing, and each frame's step with what we steer before it and carry over after it.

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationImpl.h"

namespace rb {
namespace {

// An agent this close (across) to the end of its path, beyond its stopping distance, has
// arrived.
constexpr float kArriveTolerance = 0.05f;
// The final straight stretch starts this far outside the crowd's own slow-down zone (two
// radii); from there the agent brakes on its own profile, so it stops where asked.
constexpr float kApproachSlack = 0.25f;
// Pushed this far off the final stretch, or off the spot it arrived at, the agent plans again.
constexpr float kApproachLeave = 1.0f;
constexpr float kRearmSlack = 0.3f;
// Braking never crawls slower than this, so the last centimetres still take little time.
constexpr float kMinBrakeSpeed = 0.1f;
// Below this horizontal speed the object keeps its heading (pushes and jitter do not turn it).
constexpr float kTurnMinSpeed = 0.05f;
// A transform further than this from where the agent last put it was moved by code.
constexpr float kMovedTolerance = 1e-3f;
// Destinations this close to the current one leave the path as it is (game code repeats the
// same target every frame).
constexpr float kSameTarget = 1e-3f;
// Agent radius the crowd plans its neighbour grid for (cells three times as wide, 2.4 m).
// Wider agents still find every neighbour, over more cells. Each neighbour query pays per cell
// it hashes as well as per agent it scans, and the two balance: a packed 1,000-fighter arena
// steps no faster with cells of 1.2 to 1.8 m while its fighters look three radii (1.2 m), and
// when they looked six, 1.5 m cells were 18 % slower.
constexpr float kCrowdMaxAgentRadius = 0.8f;
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO;
// An agent that found no other agent near it last frame has nobody to avoid or keep apart
// from: it skips the velocity sampling, which is most of a crowd's cost, and walks its
// corridor (walls are already kept off by the mesh's erosion).
constexpr unsigned char kAloneFlags =
    kUpdateFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
// An agent alone last frame looks only this far: enough to see another coming a dozen frames
// before they touch, at a small part of the cost of a full query.
constexpr float kAloneQueryRadii = 5;
// Slack (metres) on the check that nobody is near a standing agent before it sits a step out.
constexpr float kNeighbourMargin = 0.01f;
// Up to this many agents, the check that nobody is near scans them all.
constexpr std::size_t kUnbucketedAgents = 32;

float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 ToVec3(const float* p) { return Vec3(p[0], p[1], p[2]); }

// Equal to the bit, signed zeros included: what feeds Detour the very same inputs again.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Length from the agent through its look-ahead corners to the end of its path; infinite when
// the end is not among them yet.
float DistanceToEnd(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    return std::numeric_limits<float>::infinity();
  float length = 0;
  Vec3 from = ToVec3(ag.npos);
  for (int i = 0; i < ag.ncorners; ++i) {
    const Vec3 corner = ToVec3(&ag.cornerVerts[i * 3]);
    length += Distance2D(from, corner);
    from = corner;
  }
  return length;
}

}  // namespace

bool Navigation::Impl::MakeCrowd(int size) {
  if (!crowd) crowd.reset(dtAllocCrowd());
  if (!crowd || !crowd->init(size, kCrowdMaxAgentRadius, mesh.get())) {
    crowd.reset();
    return false;
  }
  SetAvoidance();
  capacity = size;
  inCrowd = 0;
  before.assign(static_cast<std::size_t>(size), Vec3(0));
  return true;
}

void Navigation::Impl::SetAvoidance() {
  for (int type = 0; type < kAvoidanceTypes; ++type) {
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(type);
    const Vec3 q = avoidance[static_cast<std::size_t>(type)];
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = static_cast<unsigned char>(std::clamp(q.x, 1.0f, 32.0f));
    avoid.adaptiveRings = static_cast<unsigned char>(std::clamp(q.y, 1.0f, 4.0f));
    avoid.adaptiveDepth = static_cast<unsigned char>(std::clamp(q.z, 1.0f, 5.0f));
    crowd->setObstacleAvoidanceParams(type, &avoid);
  }
}

dtCrowdAgentParams Navigation::Impl::ParamsFor(const NavMeshAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.m_radius);
  p.height = std::max(0.1f, a.m_height);
  p.maxAcceleration = std::max(0.01f, a.m_acceleration);
  p.maxSpeed = std::max(0.001f, a.m_speed);
  const auto type = static_cast<std::size_t>(std::clamp(a.m_avoidanceType, 0, kAvoidanceTypes - 1));
  p.collisionQueryRange = p.radius * avoidanceRange[type];
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = kUpdateFlags;
  p.obstacleAvoidanceType = static_cast<unsigned char>(type);
  p.queryFilterType = 0;
  return p;
}

void Navigation::Impl::TakeOut(Slot& slot) {
  if (slot.crowd < 0) return;
  if (crowd) {
    crowd->removeAgent(slot.crowd);
    inCrowd--;
  }
  slot.crowd = -1;
}

void Navigation::Impl::Grow() {
  // A new crowd twice the size, with every agent where it stood and moving as it moved.
  struct Kept {
    int slot;
    Vec3 pos, vel;
  };
  std::vector<Kept> kept;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    Slot& s = slots[static_cast<std::size_t>(i)];
    if (s.crowd < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(s.crowd);
    kept.push_back({i, ToVec3(ag->npos), ToVec3(ag->vel)});
    s.crowd = -1;
  }
  if (!MakeCrowd(capacity * 2)) return;
  for (const Kept& k : kept) {
    Slot& s = slots[static_cast<std::size_t>(k.slot)];
    if (!Join(s, k.pos)) continue;
    std::copy(&k.vel.x, &k.vel.x + 3, crowd->getEditableAgent(s.crowd)->vel);
    before[static_cast<std::size_t>(s.crowd)] = k.pos;
    if (s.mode == Mode::Path || s.mode == Mode::Approach) Request(s);
  }
}

bool Navigation::Impl::Join(Slot& slot, Vec3 onMesh) {
  if (inCrowd >= capacity) Grow();
  if (!crowd) return false;
  const dtCrowdAgentParams params = ParamsFor(*slot.agent);
  const int idx = crowd->addAgent(&onMesh.x, &params);
  if (idx < 0) return false;
  slot.crowd = idx;
  slot.settled = false;
  inCrowd++;
  return true;
}

bool Navigation::Impl::Place(Slot& slot, Vec3 near) {
  TakeOut(slot);
  NavMeshAgent& agent = *slot.agent;
  agent.m_onNavMesh = false;
  agent.m_velocity = Vec3(0);
  slot.lastTried = near;
  if (!query) return false;
  const std::optional<NavPoint> p = query->Nearest(near, kPlaceExtents);
  if (!p || !Join(slot, p->position)) {
    if (!slot.warnedOffMesh) {
      engine.log().Warning("NavMeshAgent on '" + agent.gameObject().Path() +
                           "' is too far from the navigation mesh");
      slot.warnedOffMesh = true;
    }
    return false;
  }
  agent.transform().SetPosition(p->position);
  slot.lastWritten = agent.transform().Position();
  agent.m_onNavMesh = true;
  return true;
}

void Navigation::Impl::Request(Slot& slot) {
  crowd->requestMoveTarget(slot.crowd, slot.target.poly, &slot.target.position.x);
  slot.mode = Mode::Path;
  slot.agent->m_hasPath = true;
  slot.agent->m_pathPartial = false;
}

void Navigation::Impl::Halt(Slot& slot) {
  crowd->resetMoveTarget(slot.crowd);
  dtCrowdAgent* ag = crowd->getEditableAgent(slot.crowd);
  std::fill(ag->vel, ag->vel + 3, 0.0f);
  std::fill(ag->nvel, ag->nvel + 3, 0.0f);
  std::fill(ag->dvel, ag->dvel + 3, 0.0f);
  slot.agent->m_velocity = Vec3(0);
}

void Navigation::Impl::Arrive(Slot& slot, Vec3 end) {
  Halt(slot);
  slot.mode = Mode::Arrived;
  slot.end = end;
  slot.agent->m_hasPath = false;
  slot.agent->m_pathPartial = glm::distance(end, slot.target.position) > 0.1f;
}

void Navigation::Impl::Prepare(Slot& slot, float dt) {
  NavMeshAgent& agent = *slot.agent;
  const Vec3 pos = agent.transform().Position();
  if (glm::distance(pos, slot.lastWritten) > kMovedTolerance) {
    const bool moving = slot.mode != Mode::Idle;
    if (!Place(slot, pos)) return;
    if (moving) Request(slot);
  }
  const dtCrowdAgent* ag = crowd->getAgent(slot.crowd);
  dtCrowdAgentParams params = ParamsFor(agent);
  const float stop = std::max(0.0f, agent.m_stoppingDistance);
  const float accel = params.maxAcceleration;
  auto brakeSpeed = [&](float toStop) {
    return std::max(kMinBrakeSpeed, std::sqrt(2 * accel * std::max(0.0f, toStop)));
  };
  if (slot.mode == Mode::Path && agent.m_autoBraking && stop > 0) {
    const float toEnd = DistanceToEnd(*ag);
    if (std::isfinite(toEnd)) params.maxSpeed = std::min(params.maxSpeed, brakeSpeed(toEnd - stop));
  }
  if (ag->nneis == 0) {
    params.updateFlags = kAloneFlags;
    params.collisionQueryRange =
        std::min(params.collisionQueryRange, params.radius * kAloneQueryRadii);
  }
  crowd->updateAgentParameters(slot.crowd, &params);
  if (slot.mode == Mode::Approach) {
    Vec3 to = slot.end - ToVec3(ag->npos);
    to.y = 0;
    const float d = glm::length(to);
    const float toStop = std::max(0.0f, d - stop);
    float v = params.maxSpeed;
    if (agent.m_autoBraking) v = std::min(v, brakeSpeed(toStop));
    v = std::min(v, toStop / dt);
    const Vec3 vel = d > 1e-6f ? to * (v / d) : Vec3(0);
    crowd->requestMoveVelocity(slot.crowd, &vel.x);
  }
  before[static_cast<std::size_t>(slot.crowd)] = ToVec3(ag->npos);
  slot.polyBefore = ag->corridor.getFirstPoly();
}

// Most agents of a level stand about most of the time: at their posts, or arrived. Detour
// steps each of them all the same (path check, wall boundary, neighbour query, a walk along
// the mesh from where it stands to where it stands, a height lookup) only to leave it where
// it was. One the last step left exactly in place, without a target, without any velocity
// and with nobody within its query range, would go through the same steps on the same
// inputs again, so it sits this one out: Detour skips agents not in the walking state,
// while the others still see it (their neighbour queries and avoidance read every agent).
// The one thing Detour does for a standing agent that outlasts the step, the replanning
// clock, is run here.
void Navigation::Impl::HoldOutSettled(float dt) {
  heldOut.clear();
  float cell = 0;
  for (const Slot& s : slots) {
    if (!s.agent || s.crowd < 0 || !s.settled) continue;
    const dtCrowdAgent& ag = *crowd->getAgent(s.crowd);
    const auto zero = [](const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState != DT_CROWDAGENT_TARGET_NONE ||
        ag.nneis != 0 || !zero(ag.vel) || !zero(ag.nvel) || !zero(ag.dvel))
      continue;
    // Not when the step would refresh its wall boundary (Detour's own threshold: a quarter of
    // the query range).
    const float range = ag.params.collisionQueryRange;
    const float* centre = ag.boundary.getCenter();
    const float bx = ag.npos[0] - centre[0], bz = ag.npos[2] - centre[2];
    if (!(bx * bx + bz * bz <= range * range * (0.25f * 0.25f))) continue;
    heldOut.push_back(s.crowd);
    cell = std::max(cell, range + kNeighbourMargin);
  }
  if (heldOut.empty()) return;

  spots.clear();
  for (const Slot& s : slots)
    if (s.agent && s.crowd >= 0) {
      const dtCrowdAgent& a = *crowd->getAgent(s.crowd);
      spots.push_back({ToVec3(a.npos), a.params.height, s.crowd});
    }
  // A few dozen agents are simply all checked. More are bucketed by square cells as wide as
  // the widest look, so that the three by three round an agent hold everyone it could find;
  // a table twice the crowd's size keeps shared buckets rare (and one only costs the exact
  // test of a few more agents).
  const bool bucketing = spots.size() > kUnbucketedAgents;
  std::uint32_t mask = 0;
  const auto column = [&](float v) { return static_cast<std::int64_t>(std::floor(v / cell)); };
  const auto cellKey = [&](std::int64_t x, std::int64_t z) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) * 73856093u) ^
                                      (static_cast<std::uint64_t>(z) * 19349663u)) &
           mask;
  };
  if (bucketing) {
    mask = 1;
    while (mask < 2 * spots.size()) mask <<= 1;
    mask -= 1;
    cellOf.resize(spots.size());
    cellStart.assign(mask + 2, 0);
    for (std::size_t i = 0; i < spots.size(); ++i) {
      cellOf[i] = cellKey(column(spots[i].pos.x), column(spots[i].pos.z));
      cellStart[cellOf[i] + 1]++;
    }
    for (std::uint32_t c = 0; c <= mask; ++c) cellStart[c + 1] += cellStart[c];
    bucketed.resize(spots.size());
    for (std::size_t i = 0; i < spots.size(); ++i)
      bucketed[cellStart[cellOf[i]]++] = spots[i];
    for (std::uint32_t c = mask + 1; c > 0; --c) cellStart[c] = cellStart[c - 1];
    cellStart[0] = 0;
  }

  std::size_t kept = 0;
  for (const int index : heldOut) {
    dtCrowdAgent& ag = *crowd->getEditableAgent(index);
    // A little wider and taller than Detour looks, so rounding never hides a neighbour it
    // would find.
    const Vec3 pos = ToVec3(ag.npos);
    const float reach = ag.params.collisionQueryRange + kNeighbourMargin;
    const auto anyNear = [&](const Spot* from, const Spot* to) {
      for (const Spot* o = from; o != to; ++o) {
        const float dx = o->pos.x - pos.x, dz = o->pos.z - pos.z;
        if (o->crowd != index &&
            std::fabs(o->pos.y - pos.y) <= (ag.params.height + o->height) / 2 + kNeighbourMargin &&
            dx * dx + dz * dz <= reach * reach)
          return true;
      }
      return false;
    };
    bool alone = true;
    if (!bucketing) {
      alone = !anyNear(spots.data(), spots.data() + spots.size());
    } else {
      const std::int64_t cx = column(pos.x), cz = column(pos.z);
      for (std::int64_t x = cx - 1; x <= cx + 1 && alone; ++x)
        for (std::int64_t z = cz - 1; z <= cz + 1 && alone; ++z) {
          const std::uint32_t c = cellKey(x, z);
          alone = !anyNear(bucketed.data() + cellStart[c], bucketed.data() + cellStart[c + 1]);
        }
    }
    if (!alone) continue;
    ag.state = DT_CROWDAGENT_STATE_INVALID;
    ag.targetReplanTime += dt;
    heldOut[kept++] = index;
  }
  heldOut.resize(kept);
}

void Navigation::Impl::ReleaseHeld() {
  for (const int i : heldOut) crowd->getEditableAgent(i)->state = DT_CROWDAGENT_STATE_WALKING;
  heldOut.clear();
}

void Navigation::Impl::Apply(Slot& slot, float dt) {
  NavMeshAgent& agent = *slot.agent;
  const dtCrowdAgent* ag = crowd->getAgent(slot.crowd);
  const Vec3 npos = ToVec3(ag->npos);
  const Vec3 was = before[static_cast<std::size_t>(slot.crowd)];
  agent.m_velocity = (npos - was) / dt;
  slot.settled = SameBits(npos, was) && ag->corridor.getFirstPoly() == slot.polyBefore;
  Transform& t = agent.transform();
  // An object standing where the agent stands keeps its transform untouched, so that systems
  // watching for moved objects pass over it.
  if (t.Parent() || !SameBits(t.Position(), npos)) t.SetPosition(npos);
  slot.lastWritten = t.Position();
  Turn(agent, dt);
  Advance(slot, *ag);
}

void Navigation::Impl::Turn(NavMeshAgent& agent, float dt) {
  const Vec3 v(agent.m_velocity.x, 0, agent.m_velocity.z);
  if (glm::length(v) < kTurnMinSpeed) return;
  Transform& t = agent.transform();
  const Quat q = t.Rotation();
  const Vec3 f = q * kForward;
  if (std::hypot(f.x, f.z) < 1e-4f) return;
  const float current = glm::degrees(std::atan2(f.x, f.z));
  const float wanted = glm::degrees(std::atan2(v.x, v.z));
  const float limit = std::max(0.0f, agent.m_angularSpeed) * dt;
  const float step = std::clamp(DeltaAngle(current, wanted), -limit, limit);
  if (step != 0) t.SetRotation(AngleAxis(step, kUp) * q);
}

void Navigation::Impl::Advance(Slot& slot, const dtCrowdAgent& ag) {
  const NavMeshAgent& agent = *slot.agent;
  const float stop = std::max(0.0f, agent.m_stoppingDistance);
  const float approachRadius = 2 * std::max(0.05f, agent.m_radius) + kApproachSlack;
  const Vec3 npos = ToVec3(ag.npos);
  switch (slot.mode) {
    case Mode::Idle: break;
    case Mode::Path: {
      if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        Arrive(slot, npos);
        break;
      }
      if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) break;
      slot.agent->m_pathPartial = ag.corridor.getLastPoly() != slot.target.poly;
      if (ag.ncorners == 0) {
        Arrive(slot, npos);
        break;
      }
      const float toEnd = DistanceToEnd(ag);
      if (!std::isfinite(toEnd)) break;
      const Vec3 end = ToVec3(&ag.cornerVerts[(ag.ncorners - 1) * 3]);
      if (toEnd <= stop + kArriveTolerance) {
        Arrive(slot, end);
      } else if (ag.ncorners == 1 && toEnd < stop + approachRadius) {
        slot.mode = Mode::Approach;
        slot.end = end;
      }
      break;
    }
    case Mode::Approach: {
      const float d = Distance2D(npos, slot.end);
      if (d <= stop + kArriveTolerance)
        Arrive(slot, slot.end);
      else if (d > stop + approachRadius + kApproachLeave)
        Request(slot);
      break;
    }
    case Mode::Arrived:
      if (Distance2D(npos, slot.end) > stop + kArriveTolerance + kRearmSlack) Request(slot);
      break;
  }
}

void Navigation::AfterRoutines(Scene& scene, float dt) {
  Impl& m = *m_impl;
  if (!m.crowd || !m.mesh || !(dt > 0)) return;
  for (Impl::Slot& s : m.slots) {
    if (!s.agent) continue;
    if (s.crowd >= 0) {
      m.Prepare(s, dt);
    } else {
      // Off the mesh: try again only once code has moved the object.
      const Vec3 pos = s.agent->transform().Position();
      if (!(glm::distance(pos, s.lastTried) <= kMovedTolerance) && m.Place(s, pos))
        m.Prepare(s, dt);
    }
  }
  m.HoldOutSettled(dt);
  m.crowd->update(dt, nullptr);
  m.ReleaseHeld();
  for (Impl::Slot& s : m.slots)
    if (s.agent && s.crowd >= 0) m.Apply(s, dt);
}

void Navigation::Add(NavMeshAgent& agent) {
  Impl& m = *m_impl;
  if (agent.m_navSlot >= 0) return;
  int index;
  if (!m.freeSlots.empty()) {
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = static_cast<int>(m.slots.size());
    m.slots.emplace_back();
  }
  Impl::Slot& slot = m.slots[static_cast<std::size_t>(index)];
  slot = Impl::Slot{};
  slot.agent = &agent;
  agent.m_navSlot = index;
  agent.m_hasPath = false;
  agent.m_pathPartial = false;
  agent.m_velocity = Vec3(0);
  agent.m_onNavMesh = false;
  if (m.query && &agent.scene() == m.meshScene) m.Place(slot, agent.transform().Position());
}

void Navigation::Remove(NavMeshAgent& agent) {
  Impl& m = *m_impl;
  if (agent.m_navSlot < 0) return;
  Impl::Slot& slot = m.slots[static_cast<std::size_t>(agent.m_navSlot)];
  m.TakeOut(slot);
  slot = Impl::Slot{};
  m.freeSlots.push_back(agent.m_navSlot);
  agent.m_navSlot = -1;
  agent.m_hasPath = false;
  agent.m_pathPartial = false;
  agent.m_velocity = Vec3(0);
  agent.m_onNavMesh = false;
}

bool Navigation::SetDestination(NavMeshAgent& agent, Vec3 target) {
  Impl& m = *m_impl;
  if (agent.m_navSlot < 0) return false;
  Impl::Slot& slot = m.slots[static_cast<std::size_t>(agent.m_navSlot)];
  if (slot.crowd < 0) return false;
  // Patrols ask for the same waypoint every frame: the snap of an unchanged request is the one
  // already held (a rebuild snaps it again), so the mesh search is skipped.
  if (slot.mode != Impl::Mode::Idle && target == slot.requested) return true;
  const std::optional<NavPoint> p = m.query->Nearest(target, kTargetExtents);
  if (!p) return false;
  slot.requested = target;
  agent.m_destination = p->position;
  if (slot.mode != Impl::Mode::Idle && p->poly == slot.target.poly &&
      glm::distance(p->position, slot.target.position) < kSameTarget)
    return true;
  slot.target = *p;
  m.Request(slot);
  return true;
}

void Navigation::ResetPath(NavMeshAgent& agent) {
  Impl& m = *m_impl;
  if (agent.m_navSlot < 0) return;
  Impl::Slot& slot = m.slots[static_cast<std::size_t>(agent.m_navSlot)];
  if (slot.crowd >= 0) m.crowd->resetMoveTarget(slot.crowd);
  slot.mode = Impl::Mode::Idle;
  agent.m_hasPath = false;
  agent.m_pathPartial = false;
}

bool Navigation::Warp(NavMeshAgent& agent, Vec3 position) {
  Impl& m = *m_impl;
  if (agent.m_navSlot < 0 || !m.query) return false;
  const std::optional<NavPoint> p = m.query->Nearest(position, kPlaceExtents);
  if (!p) return false;
  Impl::Slot& slot = m.slots[static_cast<std::size_t>(agent.m_navSlot)];
  slot.mode = Impl::Mode::Idle;
  agent.m_hasPath = false;
  agent.m_pathPartial = false;
  return m.Place(slot, p->position);
}

float Navigation::RemainingDistance(const NavMeshAgent& agent) const {
  const Impl& m = *m_impl;
  if (agent.m_navSlot < 0) return 0;
  const Impl::Slot& slot = m.slots[static_cast<std::size_t>(agent.m_navSlot)];
  if (slot.crowd < 0 || slot.mode == Impl::Mode::Idle) return 0;
  const dtCrowdAgent* ag = m.crowd->getAgent(slot.crowd);
  const Vec3 npos = ToVec3(ag->npos);
  if (slot.mode != Impl::Mode::Path)
    return glm::distance(npos, slot.end) + glm::distance(slot.end, slot.requested);
  // While the crowd is still planning, the straight line is the best estimate there is.
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(npos, slot.requested);
  const dtPathCorridor& corridor = ag->corridor;
  const Vec3 end = ToVec3(corridor.getTarget());
  return m.query->StraightPathLength(npos, end, corridor.getPath(), corridor.getPathCount()) +
         glm::distance(end, slot.requested);
}

}  // namespace rb
