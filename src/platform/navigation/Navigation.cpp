#include "platform/navigation/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/scene/Assets.h"

namespace rb {
namespace {

// Search boxes (half extents, metres) for putting an agent on the mesh and for destinations.
constexpr Vec3 kPlaceExtents{1.0f, 2.0f, 1.0f};
constexpr Vec3 kTargetExtents{2.0f, 4.0f, 2.0f};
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
// it hashes as well as per agent it scans: with cells as wide as the crowd type's look-ahead a
// query covers about three by three, and a packed 1,000-fighter arena steps 18 % faster than
// with 1.5 m cells (which scan fewer agents but hash three times as many cells).
constexpr float kCrowdMaxAgentRadius = 0.8f;
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO;
// An agent that found no other agent near it last frame has nobody to avoid or keep apart
// from: it skips the velocity sampling, which is most of a crowd's cost, and walks its
// corridor (walls are already kept off by the mesh's erosion).
constexpr unsigned char kAloneFlags =
    kUpdateFlags & ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
// Avoidance sampling per agent type (adaptive divisions, rings, depth): the scene settings
// "avoidance0".."avoidance3" override them. Type 0 is the careful default; 1 is for large
// crowds, where the many neighbours make each sample dear and the coarse choice is not seen.
constexpr std::array<Vec3, Navigation::kAvoidanceTypes> kAvoidanceDefaults = {
    Vec3(5, 2, 2), Vec3(5, 1, 1), Vec3(7, 2, 3), Vec3(7, 3, 3)};
// How far (in agent radii) an agent looks for neighbours, by avoidance type. Each query's cost
// grows with the square of it, and in a packed crowd the nearest six are all within a few
// radii anyway, so the crowd type looks half as far.
constexpr std::array<float, Navigation::kAvoidanceTypes> kQueryRadii = {12, 6, 12, 12};
// An agent alone last frame looks only this far: enough to see another coming a dozen frames
// before they touch, at a small part of the cost of a full query.
constexpr float kAloneQueryRadii = 5;

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

Vec3 ToVec3(const float* p) { return Vec3(p[0], p[1], p[2]); }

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

struct Navigation::Impl {
  // How far an agent's movement request has got.
  enum class Mode {
    Idle,      // no destination
    Path,      // the crowd follows the path corridor
    Approach,  // last straight stretch: velocity steered here, braking to the stop point
    Arrived,   // holding at the end of its path
  };

  struct Slot {
    NavMeshAgent* agent = nullptr;
    int crowd = -1;  // index in the crowd; -1 while off the mesh
    Mode mode = Mode::Idle;
    Vec3 requested{0, 0, 0};  // the destination as asked
    NavPoint target;          // ... and snapped to the mesh
    Vec3 end{0, 0, 0};        // end of the path (Approach, Arrived)
    Vec3 lastWritten{0, 0, 0};
    Vec3 lastTried{std::numeric_limits<float>::quiet_NaN(), 0, 0};
    bool warnedOffMesh = false;
  };

  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  NavMeshPtr mesh;
  NavMeshData data;  // what the mesh holds, for baking
  std::uint64_t dataKey = 0;
  bool fromBake = false;
  BakeState bakeState = BakeState::Missing;
  std::array<Vec3, kAvoidanceTypes> avoidance = kAvoidanceDefaults;
  std::unique_ptr<NavMeshQuery> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  // The scene the mesh was built for. Agents of a scene being loaded wake before its mesh is
  // built and must not be snapped onto the previous level's mesh meanwhile.
  const Scene* meshScene = nullptr;
  int capacity = kInitialCrowdCapacity;
  int inCrowd = 0;
  std::vector<Slot> slots;
  std::vector<int> freeSlots;
  std::vector<Vec3> before;  // positions before the crowd step, by crowd index
  double buildMs = 0;

  // The crowd object lives as long as the module; a new mesh or a bigger size sets it up
  // again (Detour frees and remakes its buffers inside).
  bool MakeCrowd(int size) {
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

  void SetAvoidance() {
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

  // Puts `fresh`'s tiles in the mesh. The same level built again keeps its mesh layout, so its
  // Detour mesh, query and crowd stay and only the tiles change; another layout gets new ones.
  bool Install(const NavMeshData& fresh, std::string& error) {
    if (mesh && crowd && query && fresh.SameLayout(data)) {
      NavMeshBuilder::RemoveTiles(*mesh);
      data = {};
      if (!NavMeshBuilder::AddTiles(*mesh, fresh, error)) {
        Clear();
        return false;
      }
      for (int i = 0; i < crowd->getAgentCount(); ++i)
        if (crowd->getAgent(i)->active) crowd->removeAgent(i);
      inCrowd = 0;
      SetAvoidance();
      return true;
    }
    Clear();
    mesh = NavMeshBuilder::MakeMesh(fresh, error);
    if (!mesh) return false;
    query = std::make_unique<NavMeshQuery>(*mesh);
    if (!query->valid() || !MakeCrowd(capacity)) {
      error = "out of memory for the query or the crowd";
      Clear();
      return false;
    }
    return true;
  }

  // No mesh. The crowd object stays for the next one but is not stepped meanwhile.
  void Clear() {
    query.reset();
    mesh.reset();
    data = {};
    inCrowd = 0;
  }

  static dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.m_radius);
    p.height = std::max(0.1f, a.m_height);
    p.maxAcceleration = std::max(0.01f, a.m_acceleration);
    p.maxSpeed = std::max(0.001f, a.m_speed);
    p.collisionQueryRange = p.radius * kQueryRadii[static_cast<std::size_t>(
                                           std::clamp(a.m_avoidanceType, 0, kAvoidanceTypes - 1))];
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = kUpdateFlags;
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::clamp(a.m_avoidanceType, 0, kAvoidanceTypes - 1));
    p.queryFilterType = 0;
    return p;
  }

  void TakeOut(Slot& slot) {
    if (slot.crowd < 0) return;
    if (crowd) {
      crowd->removeAgent(slot.crowd);
      inCrowd--;
    }
    slot.crowd = -1;
  }

  void Grow() {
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

  // Adds the slot's agent to the crowd at a point already on the mesh.
  bool Join(Slot& slot, Vec3 onMesh) {
    if (inCrowd >= capacity) Grow();
    if (!crowd) return false;
    const dtCrowdAgentParams params = ParamsFor(*slot.agent);
    const int idx = crowd->addAgent(&onMesh.x, &params);
    if (idx < 0) return false;
    slot.crowd = idx;
    inCrowd++;
    return true;
  }

  // Puts the agent on the mesh near `near`, moving its object there; without a mesh point
  // close enough it stays off the mesh (warned once per agent).
  bool Place(Slot& slot, Vec3 near) {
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

  void Request(Slot& slot) {
    crowd->requestMoveTarget(slot.crowd, slot.target.poly, &slot.target.position.x);
    slot.mode = Mode::Path;
    slot.agent->m_hasPath = true;
    slot.agent->m_pathPartial = false;
  }

  void Halt(Slot& slot) {
    crowd->resetMoveTarget(slot.crowd);
    dtCrowdAgent* ag = crowd->getEditableAgent(slot.crowd);
    std::fill(ag->vel, ag->vel + 3, 0.0f);
    std::fill(ag->nvel, ag->nvel + 3, 0.0f);
    std::fill(ag->dvel, ag->dvel + 3, 0.0f);
    slot.agent->m_velocity = Vec3(0);
  }

  void Arrive(Slot& slot, Vec3 end) {
    Halt(slot);
    slot.mode = Mode::Arrived;
    slot.end = end;
    slot.agent->m_hasPath = false;
    slot.agent->m_pathPartial = glm::distance(end, slot.target.position) > 0.1f;
  }

  // Before the crowd step: follow code that moved the object, push the settings, and steer
  // the final approach.
  void Prepare(Slot& slot, float dt) {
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
      if (std::isfinite(toEnd))
        params.maxSpeed = std::min(params.maxSpeed, brakeSpeed(toEnd - stop));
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
  }

  // After the crowd step: carry the object, turn it, and move the request along.
  void Apply(Slot& slot, float dt) {
    NavMeshAgent& agent = *slot.agent;
    const dtCrowdAgent* ag = crowd->getAgent(slot.crowd);
    const Vec3 npos = ToVec3(ag->npos);
    agent.m_velocity = (npos - before[static_cast<std::size_t>(slot.crowd)]) / dt;
    Transform& t = agent.transform();
    t.SetPosition(npos);
    slot.lastWritten = t.Position();
    Turn(agent, dt);
    Advance(slot, *ag);
  }

  static void Turn(NavMeshAgent& agent, float dt) {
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

  void Advance(Slot& slot, const dtCrowdAgent& ag) {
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
};

Navigation::Navigation(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {}

Navigation::~Navigation() = default;

bool Navigation::HasNavMesh() const { return m_impl->query != nullptr; }
bool Navigation::MeshWasBaked() const { return m_impl->mesh && m_impl->fromBake; }

bool Navigation::WriteBake(const std::filesystem::path& file, std::string& error) const {
  if (!m_impl->mesh) {
    error = "no navmesh to bake";
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside and renamed over: a reader never sees half a file.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string bytes = m_impl->data.Serialize(m_impl->dataKey);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

Navigation::BakeState Navigation::LastBakeState() const { return m_impl->bakeState; }
double Navigation::LastBuildMilliseconds() const { return m_impl->buildMs; }
std::size_t Navigation::AgentCount() const { return static_cast<std::size_t>(m_impl->inCrowd); }

int Navigation::PolygonCount() const {
  if (!m_impl->mesh) return 0;
  const dtNavMesh& mesh = *m_impl->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
      count += tile->header->polyCount;
  return count;
}

void Navigation::OnSceneLoaded(Scene& scene) { Rebuild(scene); }

NavMeshSettings Navigation::SettingsOf(const Scene& scene) {
  NavMeshSettings s;
  auto read = [&](const char* name, float& value) {
    value = static_cast<float>(scene.Setting(name, value));
  };
  read("cellSize", s.cellSize);
  read("cellHeight", s.cellHeight);
  read("agentRadius", s.agentRadius);
  read("agentHeight", s.agentHeight);
  return s;
}

std::filesystem::path Navigation::BakePath(Engine& engine, const std::string& sceneName) {
  return engine.assets().root() / "navmesh" / (sceneName + ".bin");
}

Navigation::BakeState Navigation::ReadBake(const std::filesystem::path& file, std::uint64_t key,
                                           NavMeshData& data, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return BakeState::Missing;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot be read";
    return BakeState::Corrupt;
  }
  std::uint64_t bakedKey = 0;
  if (!NavMeshData::Parse(bytes, data, bakedKey, error)) return BakeState::Corrupt;
  return bakedKey == key ? BakeState::Current : BakeState::Stale;
}

bool Navigation::Rebuild(Scene& scene) {
  Impl& m = *m_impl;
  const auto start = std::chrono::steady_clock::now();
  for (Impl::Slot& s : m.slots) s.crowd = -1;
  m.inCrowd = 0;
  m.meshScene = &scene;
  m.fromBake = false;
  m.bakeState = BakeState::Missing;
  for (int type = 0; type < kAvoidanceTypes; ++type)
    m.avoidance[static_cast<std::size_t>(type)] = scene.VectorSetting(
        "avoidance" + std::to_string(type), kAvoidanceDefaults[static_cast<std::size_t>(type)]);

  const NavMeshSettings settings = SettingsOf(scene);
  const NavMeshSource source = NavMeshSource::FromScene(scene);
  const std::uint64_t key = NavMeshData::Key(source, settings);
  NavMeshData data;
  std::string error;
  bool made = false;
  if (!scene.name().empty()) {
    const std::filesystem::path file = BakePath(m.engine, scene.name());
    m.bakeState = ReadBake(file, key, data, error);
    switch (m.bakeState) {
      case BakeState::Missing: break;
      case BakeState::Current: made = m.fromBake = true; break;
      case BakeState::Stale:
        m.engine.log().Info("Navigation: baked navmesh " + file.string() +
                            " is out of date; built it anew");
        break;
      case BakeState::Corrupt:
        m.engine.log().Error("Navigation: baked navmesh " + file.string() + " is corrupt (" +
                             error + "); built it anew");
        break;
    }
  }
  error.clear();
  if (!made) made = NavMeshBuilder::BuildData(source, settings, data, error);
  if (made && !m.Install(data, error)) {
    made = false;
    if (m.fromBake) {  // tiles Detour refuses: as corrupt as a bad checksum
      m.engine.log().Error("Navigation: baked navmesh of scene '" + scene.name() +
                           "' is corrupt (" + error + "); built it anew");
      m.fromBake = false;
      error.clear();
      made = NavMeshBuilder::BuildData(source, settings, data, error) && m.Install(data, error);
    }
  }
  if (made) {
    m.data = std::move(data);
    m.dataKey = key;
  } else {
    m.Clear();
  }
  m.buildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  for (Impl::Slot& s : m.slots) {
    if (!s.agent) continue;
    const Impl::Mode mode = s.mode;
    s.mode = Impl::Mode::Idle;
    s.agent->m_hasPath = false;
    if (!m.Place(s, s.agent->transform().Position()) || mode == Impl::Mode::Idle) continue;
    if (const auto p = m.query->Nearest(s.requested, kTargetExtents)) {
      s.target = *p;
      m.Request(s);
    }
  }
  if (!m.mesh) {
    const bool waiting = std::any_of(m.slots.begin(), m.slots.end(),
                                     [](const Impl::Slot& s) { return s.agent != nullptr; });
    if (!error.empty())
      m.engine.log().Error("Navigation: no navmesh for scene '" + scene.name() + "': " + error);
    else if (waiting)
      m.engine.log().Warning("Navigation: scene '" + scene.name() +
                             "' has nothing to walk on; its agents stay put");
    return false;
  }
  return true;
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
  m.crowd->update(dt, nullptr);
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

bool Navigation::SamplePosition(Vec3 near, float maxDistance, Vec3& onMesh) const {
  if (!m_impl->query || !(maxDistance >= 0)) return false;
  const auto p = m_impl->query->Nearest(near, Vec3(maxDistance));
  if (!p || glm::distance(p->position, near) > maxDistance) return false;
  onMesh = p->position;
  return true;
}

bool Navigation::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  const NavMeshQuery* q = m_impl->query.get();
  if (!q) return false;
  const auto a = q->Nearest(from, kPlaceExtents);
  const auto b = q->Nearest(to, kTargetExtents);
  if (!a || !b) return false;
  const NavPolyPath path = q->FindPolyPath(*a, *b);
  if (path.status == NavPathStatus::Failed) return false;
  corners = q->StraightPath(a->position, path.end, path.polys.data(),
                            static_cast<int>(path.polys.size()));
  return path.status == NavPathStatus::Complete;
}

bool Navigation::IsReachable(Vec3 from, Vec3 to, float tolerance) const {
  std::vector<Vec3> corners;
  FindPath(from, to, corners);
  return !corners.empty() && glm::distance(corners.back(), to) <= tolerance;
}

bool Navigation::Raycast(Vec3 from, Vec3 to, Vec3& hit) const {
  const NavMeshQuery* q = m_impl->query.get();
  if (!q) return false;
  const auto a = q->Nearest(from, kPlaceExtents);
  if (!a) return false;
  const auto h = q->Raycast(*a, to);
  if (!h) return false;
  hit = *h;
  return true;
}

}  // namespace rb
