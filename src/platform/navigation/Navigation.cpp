// The mesh half of the navigation module: building or loading the level's navmesh, baked
// files, and the path queries on it. The crowd that walks agents over it is in
// NavigationCrowd.cpp.

#include "platform/navigation/Navigation.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshQuery.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationImpl.h"
#include "platform/scene/Assets.h"

namespace rb {

// Puts `fresh` in place of the current mesh. It does not keep `fresh`: on success `data` is left
// empty, and Rebuild then moves the new data in, which the next call compares layouts against. On
// failure everything has gone through Clear, so a second call starts from nothing.
bool Navigation::Impl::Install(const NavMeshData& fresh, std::string& error) {
  if (mesh && crowd && query && fresh.SameLayout(data)) {
    // With an equal layout only the tiles change. The mesh object stays, so the query and crowd
    // built on it stay usable and need no new allocation.
    NavMeshBuilder::RemoveTiles(*mesh);
    data = {};
    if (!NavMeshBuilder::AddTiles(*mesh, fresh, error)) {
      Clear();
      return false;
    }
    // getAgentCount gives the crowd's slots, not the agents in use, hence the test of `active`.
    // Rebuild has already set the slots' own indices to -1, so nothing else would remove these
    // agents.
    for (int i = 0; i < crowd->getAgentCount(); ++i)
      if (crowd->getAgent(i)->active) crowd->removeAgent(i);
    inCrowd = 0;
    // Rebuild may have read other avoidance settings for this scene. On the longer way below,
    // MakeCrowd applies them itself.
    SetAvoidance();
    return true;
  }
  Clear();
  mesh = NavMeshBuilder::MakeMesh(fresh, error);
  if (!mesh) return false;
  query = std::make_unique<NavMeshQuery>(*mesh);
  // `capacity` is the size the crowd last grew to, so a new mesh does not shrink it again.
  if (!query->valid() || !MakeCrowd(capacity)) {
    error = "out of memory for the query or the crowd";
    Clear();
    return false;
  }
  return true;
}

// The crowd object is kept for MakeCrowd to initialise again. Until then AfterRoutines leaves it
// alone, because it also asks for a mesh.
void Navigation::Impl::Clear() {
  query.reset();
  mesh.reset();
  data = {};
  inCrowd = 0;
}

Navigation::Navigation(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {}

// Defined here, where Impl is a complete type; the header only declares it, and unique_ptr cannot
// delete an incomplete type.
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
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // The key goes into the file so that ReadBake can later tell Current from Stale.
    const std::string bytes = m_impl->data.Serialize(m_impl->dataKey);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Stream errors stick, so this one test also catches a failed open or write.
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

// Sums over the tile slots; an unused slot has no header and is passed over.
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
  // The value already in `s` is handed over as the fallback, so the defaults stand in
  // NavMeshSettings alone.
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
  // A Stale file still parsed well and has filled `data`, so callers must go by the state, not by
  // what `data` holds.
  return bakedKey == key ? BakeState::Current : BakeState::Stale;
}

bool Navigation::Rebuild(Scene& scene) {
  Impl& m = *m_impl;
  const auto start = std::chrono::steady_clock::now();
  // The old crowd indices are void from here on. Left in place, they would make Place take out
  // whichever agent holds that index in the new crowd.
  for (Impl::Slot& s : m.slots) s.crowd = -1;
  m.inCrowd = 0;
  m.meshScene = &scene;
  m.fromBake = false;
  m.bakeState = BakeState::Missing;
  for (std::size_t type = 0; type < kAvoidanceTypes; ++type) {
    const std::string suffix = std::to_string(type);
    m.avoidance[type] = scene.VectorSetting("avoidance" + suffix, kAvoidanceDefaults[type]);
    // Below two radii agents would only see each other once already overlapping; far beyond
    // a few dozen every query scans most of a level.
    const double range = scene.Setting("avoidanceRange" + suffix, kAvoidanceRangeDefaults[type]);
    // Clamping would let NaN through, so values that are not finite take the type's default: a
    // range of 1 becomes 2, but infinity gives the default, not the maximum.
    m.avoidanceRange[type] = std::isfinite(range)
                                 ? static_cast<float>(std::clamp(range, 2.0, kMaxAvoidanceRange))
                                 : kAvoidanceRangeDefaults[type];
  }

  const NavMeshSettings settings = SettingsOf(scene);
  const NavMeshSource source = NavMeshSource::FromScene(scene);
  // The key comes from the collected geometry, so the colliders are gathered even when a baked
  // mesh is then loaded; only the build is saved.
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
  // Drops the reason for a corrupt bake, which would otherwise be logged below as a failed build.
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
    // Only after Install, which compares against the old `data` and then empties it.
    m.data = std::move(data);
    m.dataKey = key;
  } else {
    // When the build itself failed, Install never ran and the previous mesh is still there.
    m.Clear();
  }
  m.buildMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  for (Impl::Slot& s : m.slots) {
    if (!s.agent) continue;
    const Impl::Mode mode = s.mode;
    // An agent that finds no place must not keep its mode: once back on the mesh, SetDestination
    // would take the same target for one already under way and request nothing.
    s.mode = Impl::Mode::Idle;
    s.agent->m_hasPath = false;
    if (!m.Place(s, s.agent->transform().Position()) || mode == Impl::Mode::Idle) continue;
    // Snaps the point first asked for, since the held target names a polygon of the old mesh.
    // Arrived agents are sent again too.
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

bool Navigation::SamplePosition(Vec3 near, float maxDistance, Vec3& onMesh) const {
  // Written this way round so that NaN is refused as well.
  if (!m_impl->query || !(maxDistance >= 0)) return false;
  const auto p = m_impl->query->Nearest(near, Vec3(maxDistance));
  // The extent applies per axis, so a find may be too far in a straight line: 1 m off on all three
  // axes is about 1.73 m away and fails a limit of 1.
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
  // FindPath's result is ignored on purpose, as the distance to the unsnapped `to` decides. A
  // partial path ending 0.1 m away passes the default tolerance; a complete one whose snapped end
  // lies 0.5 m away does not.
  return !corners.empty() && glm::distance(corners.back(), to) <= tolerance;
}

bool Navigation::Raycast(Vec3 from, Vec3 to, Vec3& hit) const {
  const NavMeshQuery* q = m_impl->query.get();
  if (!q) return false;
  const auto a = q->Nearest(from, kPlaceExtents);
  if (!a) return false;
  // Only the start is snapped; `to` is passed as given, and `hit` is written only when an edge
  // blocks the way.
  const auto h = q->Raycast(*a, to);
  if (!h) return false;
  hit = *h;
  return true;
}

}  // namespace rb
