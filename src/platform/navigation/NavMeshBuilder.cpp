#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

#include "platform/navigation/NavMeshData.h"
#include "platform/navigation/NavMeshPasses.h"
#include "platform/navigation/NavMeshSource.h"

namespace rb {
namespace {

// Polygon flag every walkable polygon carries; Detour's default filter skips flagless ones.
constexpr unsigned short kWalkFlag = 1;
// Vertices per polygon: Detour's maximum, for fewer and larger polygons.
constexpr int kVertsPerPoly = 6;

// Collects Recast's error lines so the caller can report them once through the engine log.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(len));
  }
};

struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};

// Walkable spans whose floor lies inside a solid volume (ground under a tall crate) would form
// sealed islands that snapping could pick; they are cleared here. Only volumes tall enough to
// leave standing room inside need it: lower ones are cleared by the headroom filter anyway.
void ClearBuriedFloors(rcHeightfield& hf, const NavMeshSource& source, float minHeight) {
  const float cs = hf.cs, ch = hf.ch;
  constexpr float kMargin = 0.02f;
  for (const NavSolid& solid : source.solids()) {
    if (solid.max.y - solid.min.y < minHeight) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor((solid.min.x - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((solid.min.z - hf.bmin[2]) / cs)));
    const int x1 =
        std::min(hf.width - 1, static_cast<int>(std::floor((solid.max.x - hf.bmin[0]) / cs)));
    const int z1 =
        std::min(hf.height - 1, static_cast<int>(std::floor((solid.max.z - hf.bmin[2]) / cs)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        for (rcSpan* s = hf.spans[x + z * hf.width]; s; s = s->next) {
          if (s->area == RC_NULL_AREA) continue;
          // One voxel above the floor: clear of the floor's own rounding.
          const Vec3 probe(hf.bmin[0] + (x + 0.5f) * cs, hf.bmin[1] + (s->smax + 1) * ch,
                           hf.bmin[2] + (z + 0.5f) * cs);
          if (solid.Contains(probe, kMargin)) s->area = RC_NULL_AREA;
        }
  }
}

struct FlatTop {
  NavFlatTop top;
  unsigned char area;
};

// The spans Recast's rasterizer gives a horizontal rectangle: in every column whose square
// overlaps it, from the voxel below its height to the one above, merged into what is there.
bool RasterizeFlatTop(rcContext& ctx, const FlatTop& flat, rcHeightfield& hf, int flagMergeThr) {
  const NavFlatTop& t = flat.top;
  const float y = t.y - hf.bmin[1];
  if (y < 0 || y > hf.bmax[1] - hf.bmin[1]) return true;
  const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
  const int smin = std::clamp(static_cast<int>(std::floor(y * ich)), 0, RC_SPAN_MAX_HEIGHT);
  const int smax =
      std::clamp(static_cast<int>(std::ceil(y * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
  const float fx0 = (t.x0 - hf.bmin[0]) * ics, fx1 = (t.x1 - hf.bmin[0]) * ics;
  const float fz0 = (t.z0 - hf.bmin[2]) * ics, fz1 = (t.z1 - hf.bmin[2]) * ics;
  if (fx1 <= 0 || fz1 <= 0 || fx0 >= hf.width || fz0 >= hf.height) return true;
  const int x0 = std::max(0, static_cast<int>(std::floor(fx0)));
  const int z0 = std::max(0, static_cast<int>(std::floor(fz0)));
  const int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil(fx1)) - 1);
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil(fz1)) - 1);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                     static_cast<unsigned short>(smax), flat.area, flagMergeThr))
        return false;
  return true;
}

struct TileResult {
  unsigned char* data = nullptr;  // Detour tile data (dtAlloc'ed); null when nothing walkable
  int size = 0;
  int polys = 0;
  std::string error;
};

// What every tile shares: the level's grid and the triangles to rasterize.
struct TileInput {
  const NavMeshSource* source;
  const NavMeshSettings* settings;
  rcConfig base;  // grid origin and voxel sizes; bounds of the whole level
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  std::vector<FlatTop> flatTops;  // filled in directly; their triangles are not in `triangles`
  float minSolidHeight;
};

TileResult BuildTile(const TileInput& in, int tx, int tz) {
  TileResult out;
  rcConfig cfg = in.base;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  const float side = static_cast<float>(cfg.tileSize) * cfg.cs;
  cfg.bmin[0] = in.base.bmin[0] + static_cast<float>(tx) * side - border;
  cfg.bmin[2] = in.base.bmin[2] + static_cast<float>(tz) * side - border;
  cfg.bmax[0] = in.base.bmin[0] + static_cast<float>(tx + 1) * side + border;
  cfg.bmax[2] = in.base.bmin[2] + static_cast<float>(tz + 1) * side + border;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;

  BuildContext ctx;
  auto fail = [&](const char* step) {
    out.error = std::string(step) + " failed" + (ctx.errors.empty() ? "" : ": " + ctx.errors);
    return out;
  };
  const std::vector<float>& verts = in.source->vertices();
  const int nverts = static_cast<int>(verts.size() / 3);
  const int ntris = static_cast<int>(in.triangles.size() / 3);

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("heightfield");
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, in.triangles.data(), in.areas.data(), ntris,
                            *hf, cfg.walkableClimb))
    return fail("rasterization");
  for (const FlatTop& flat : in.flatTops)
    if (!RasterizeFlatTop(ctx, flat, *hf, cfg.walkableClimb)) return fail("rasterization");
  // No ledge filter: a drop higher than a step leaves its spans unconnected, and erosion
  // already keeps an agent radius back from every unconnected edge. It was a tenth of the build.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  ClearBuriedFloors(*hf, *in.source, in.minSolidHeight);

  // The compact field, erosion and regions are our own passes (NavMeshPasses): the same
  // result as Recast's, at a fraction of their cost on open floors.
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  std::vector<NavMeshPasses::EdgeSpan> edges;
  if (!chf || !NavMeshPasses::BuildCompactHeightfield(cfg.walkableHeight, cfg.walkableClimb, *hf,
                                                      *chf, edges))
    return fail("compact heightfield");
  hf.reset();
  NavMeshPasses::ErodeWalkableArea(cfg.walkableRadius, *chf, edges);
  // Layer partitioning: close to watershed quality at a fraction of its cost. (Monotone is
  // cheaper itself, but its long thin polygons cost more later than it saves.)
  NavMeshPasses::BuildLayerRegions(*chf, cfg.borderSize, cfg.minRegionArea);

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  if (cset->nconts == 0) return out;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail("polygon mesh");
  if (pmesh->npolys == 0) return out;
  // No detail mesh: levels are boxes and round props, so every walkable face is flat and the
  // polygons' own corners give its heights; Detour then triangulates each polygon itself. The
  // detail pass was a sixth of the build.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  const NavMeshSettings& s = *in.settings;
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tx;
  params.tileY = tz;
  std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
  std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return fail("navmesh data");
  out.polys = pmesh->npolys;
  return out;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

int NavMeshBuilder::WorkerThreads(int allowedCpus, int machineCpus, int tiles) {
  const int cpus = allowedCpus > 0 ? allowedCpus : machineCpus;
  return std::clamp(cpus, 1, std::max(1, tiles));
}

int NavMeshBuilder::AllowedCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return CPU_COUNT(&set);
}

std::string NavMeshBuilder::CheckSizes(const NavMeshSource& source,
                                       const NavMeshSettings& settings) {
  // Every size is checked in floating point before it becomes one of Recast's int cell
  // counts: a collider a million kilometres wide, or an agent radius of 1e19, would wrap
  // those ints and let Recast write past its buffers.
  struct Limit {
    const char* name;
    float value;
    float min, max;  // the value itself
    float cell;      // > 0: also value / cell <= cells
    int cells;
  };
  const Limit limits[] = {
      {"cellSize", settings.cellSize, kMinCellSize, kMaxCellSize, 0, 0},
      {"cellHeight", settings.cellHeight, kMinCellSize, kMaxCellSize, 0, 0},
      {"agentRadius", settings.agentRadius, 0, kMaxAgentSize, settings.cellSize, kMaxRadiusCells},
      {"agentHeight", settings.agentHeight, 0, kMaxAgentSize, settings.cellHeight,
       kMaxHeightCells},
      {"maxClimb", settings.maxClimb, 0, kMaxAgentSize, settings.cellHeight, kMaxHeightCells},
      {"maxSlope", settings.maxSlope, 0, 90, 0, 0},
  };
  for (const Limit& l : limits) {
    const bool inRange = std::isfinite(l.value) && l.value >= l.min && l.value <= l.max &&
                         (l.cell <= 0 || l.value / l.cell <= static_cast<float>(l.cells));
    if (!inRange) {
      char text[96];
      std::snprintf(text, sizeof text, "navmesh setting %s out of range (%g)", l.name,
                    static_cast<double>(l.value));
      return text;
    }
  }
  const std::vector<float>& v = source.vertices();
  if (!std::all_of(v.begin(), v.end(), [](float x) { return std::isfinite(x); }))
    return "level has a collider of non-finite size or place";
  if (source.empty()) return {};
  // Doubles from here: the extents of finite floats cannot overflow them.
  const double cs = settings.cellSize, ch = settings.cellHeight;
  const Vec3 lo = source.min(), hi = source.max();
  const double wide = (double(hi.x) - lo.x) / cs, deep = (double(hi.z) - lo.z) / cs;
  const double tall = (double(hi.y) - lo.y + settings.agentHeight) / ch + 3;
  const double tiles = std::ceil(std::max(wide, 1.0) / kMaxTileCells) *
                       std::ceil(std::max(deep, 1.0) / kMaxTileCells);
  if (tiles > kMaxTiles || tall > kMaxLevelHeightCells) {
    char text[96];
    std::snprintf(text, sizeof text, "level too large (%g x %g x %g m)", double(hi.x) - lo.x,
                  double(hi.y) - lo.y, double(hi.z) - lo.z);
    return text;
  }
  // Far from the origin a float's step grows toward a cell's size, and Recast's clipping of
  // triangles into cells then makes more polygon corners than its buffers hold.
  const double reach = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z), std::abs(hi.x),
                                 std::abs(hi.y), std::abs(hi.z)});
  if (reach > std::min(cs, ch) * kMaxReachCells) {
    char text[96];
    std::snprintf(text, sizeof text, "level too far from the origin (%g m)", reach);
    return text;
  }
  return {};
}

bool NavMeshBuilder::BuildData(const NavMeshSource& source, const NavMeshSettings& settings,
                               NavMeshData& out, std::string& error) {
  out = NavMeshData{};
  error = CheckSizes(source, settings);
  if (!error.empty() || source.empty()) return false;
  TileInput in{&source, &settings, {}, {}, {}, {}, 0};
  rcConfig& cfg = in.base;
  const float ch = settings.cellHeight;
  const Vec3 lo = source.min(), hi = source.max();
  cfg.cs = settings.cellSize;
  cfg.ch = ch;
  // The grid floor sits just above a multiple of the cell height, so floors at such heights
  // (the usual case) rasterize to within a hundredth of a voxel instead of a whole one.
  cfg.bmin[0] = lo.x;
  cfg.bmin[1] = (std::floor(lo.y / ch) - 1) * ch + ch * 0.01f;
  cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x;
  cfg.bmax[1] = hi.y + settings.agentHeight + ch;
  cfg.bmax[2] = hi.z;
  cfg.walkableSlopeAngle = settings.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;

  int width = 0, height = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &width, &height);
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int longest = std::max(width, height);
  const int perSide = (longest + kMaxTileCells - 1) / kMaxTileCells;
  cfg.tileSize = (longest + perSide - 1) / perSide;
  const int tilesX = (width + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesZ = (height + cfg.tileSize - 1) / cfg.tileSize;
  if (static_cast<long long>(tilesX) * tilesZ > kMaxTiles) {
    error =
        "level too large (" + std::to_string(tilesX) + " x " + std::to_string(tilesZ) + " tiles)";
    return false;
  }
  const int tileCount = tilesX * tilesZ;
  in.minSolidHeight = static_cast<float>(cfg.walkableHeight) * ch - ch;

  // Walkable marks once for all tiles. Down faces at the very bottom of the level (the
  // underside of the ground) cover no floor: skipping them halves the ground's rasterizing.
  const std::vector<float>& v = source.vertices();
  const std::vector<int>& tris = source.triangles();
  const int ntris = static_cast<int>(tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
  rcContext quiet(false);
  rcMarkWalkableTriangles(&quiet, cfg.walkableSlopeAngle, v.data(), static_cast<int>(v.size() / 3),
                          tris.data(), ntris, areas.data());
  const float bottom = lo.y + ch * 0.5f;
  std::vector<char> flat(static_cast<std::size_t>(ntris), 0);
  for (const NavFlatTop& top : source.flatTops()) {
    flat[static_cast<std::size_t>(top.firstTriangle)] = 1;
    flat[static_cast<std::size_t>(top.firstTriangle) + 1] = 1;
    in.flatTops.push_back({top, areas[static_cast<std::size_t>(top.firstTriangle)]});
  }
  for (int t = 0; t < ntris; ++t) {
    if (flat[static_cast<std::size_t>(t)]) continue;
    const float* a = &v[static_cast<std::size_t>(tris[t * 3]) * 3];
    const float* b = &v[static_cast<std::size_t>(tris[t * 3 + 1]) * 3];
    const float* c = &v[static_cast<std::size_t>(tris[t * 3 + 2]) * 3];
    const float ny = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
    if (ny < 0 && a[1] <= bottom && b[1] <= bottom && c[1] <= bottom) continue;
    in.triangles.insert(in.triangles.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
    in.areas.push_back(areas[static_cast<std::size_t>(t)]);
  }

  std::vector<TileResult> results(static_cast<std::size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next.fetch_add(1)) < tileCount;) {
      try {
        results[static_cast<std::size_t>(i)] = BuildTile(in, i % tilesX, i / tilesX);
      } catch (const std::exception& e) {
        results[static_cast<std::size_t>(i)].error = e.what();
      }
    }
  };
  const int machineCpus = static_cast<int>(std::thread::hardware_concurrency());
  const int threads = WorkerThreads(AllowedCpus(), machineCpus, tileCount);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  // Detour's buffers become plain bytes: the form that baked files hold and meshes copy.
  int polys = 0, mostPolys = 0;
  for (const TileResult& r : results)
    if (!r.error.empty() && error.empty()) error = r.error;
  for (TileResult& r : results) {
    if (error.empty() && r.data) {
      out.tiles.emplace_back(r.data, r.data + r.size);
      polys += r.polys;
      mostPolys = std::max(mostPolys, r.polys);
    }
    dtFree(r.data);
    r.data = nullptr;
  }
  if (!error.empty() || polys == 0) {
    out.tiles.clear();
    return false;
  }
  std::copy(cfg.bmin, cfg.bmin + 3, out.params.orig);
  out.params.tileWidth = out.params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  out.params.maxTiles = tileCount;
  out.params.maxPolys = mostPolys;
  return true;
}

NavMeshPtr NavMeshBuilder::MakeMesh(const NavMeshData& data, std::string& error) {
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&data.params))) {
    error = "navmesh init failed";
    return nullptr;
  }
  if (!AddTiles(*mesh, data, error)) return nullptr;
  return mesh;
}

bool NavMeshBuilder::AddTiles(dtNavMesh& mesh, const NavMeshData& data, std::string& error) {
  for (const std::vector<unsigned char>& tile : data.tiles) {
    const int size = static_cast<int>(tile.size());
    auto* copy = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
    if (!copy) {
      error = "out of memory for a navmesh tile";
      return false;
    }
    std::copy(tile.begin(), tile.end(), copy);
    if (dtStatusFailed(mesh.addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      error = "navmesh tile failed";
      return false;
    }
  }
  return true;
}

void NavMeshBuilder::RemoveTiles(dtNavMesh& mesh) {
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(i);
    if (tile && tile->header) mesh.removeTile(mesh.getTileRef(tile), nullptr, nullptr);
  }
}

NavMeshPtr NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshSettings& settings,
                                 std::string& error) {
  NavMeshData data;
  if (!BuildData(source, settings, data, error)) return nullptr;
  return MakeMesh(data, error);
}

}  // namespace rb
