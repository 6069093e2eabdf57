#include "platform/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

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
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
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
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  ClearBuriedFloors(*hf, *in.source, in.minSolidHeight);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return fail("compact heightfield");
  hf.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erosion");
  // Layer partitioning: close to watershed quality at a fraction of its cost.
  if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return fail("regions");

  std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("contours");
  if (cset->nconts == 0) return out;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail("polygon mesh");
  if (pmesh->npolys == 0) return out;
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return fail("detail mesh");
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
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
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

NavMeshPtr NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshSettings& settings,
                                 std::string& error) {
  error.clear();
  if (source.empty()) return nullptr;
  TileInput in{&source, &settings, {}, {}, {}, 0};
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
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = ch;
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
    return nullptr;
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
  for (int t = 0; t < ntris; ++t) {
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
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, tileCount);
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  auto freeAll = [&] {
    for (TileResult& r : results) dtFree(r.data), r.data = nullptr;
  };
  int polys = 0, mostPolys = 0;
  for (const TileResult& r : results) {
    if (!r.error.empty()) {
      error = r.error;
      freeAll();
      return nullptr;
    }
    polys += r.polys;
    mostPolys = std::max(mostPolys, r.polys);
  }
  if (polys == 0) return nullptr;

  dtNavMeshParams params{};
  std::copy(cfg.bmin, cfg.bmin + 3, params.orig);
  params.tileWidth = params.tileHeight = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.maxTiles = tileCount;
  params.maxPolys = mostPolys;
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    freeAll();
    error = "navmesh init failed";
    return nullptr;
  }
  for (TileResult& r : results) {
    if (!r.data) continue;
    if (dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      freeAll();
      error = "navmesh tile failed";
      return nullptr;
    }
    r.data = nullptr;  // the mesh owns it now
  }
  return mesh;
}

}  // namespace rb
