#include "platform/navigation/NavMeshPasses.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cstring>

namespace rb::NavMeshPasses {
namespace {

// Recast's region id flag for the tile's border strips, and its sweep's "more than one
// neighbour" mark.
constexpr unsigned short kBorderRegion = 0x8000;
constexpr unsigned short kManyNeighbours = 0xffff;
// Highest layer index a connection can hold (the 6-bit field's top value means none).
constexpr int kMaxLayers = RC_NOT_CONNECTED - 1;

// Where direction `dir` leads from a cell, as an offset in the cell array: Recast's
// rcGetDirOffsetX/Y, spelt out so that the compiler sees the constants in the hot loops.
struct Steps {
  explicit Steps(int w) : cell{-1, w, 1, -w} {}
  int cell[4];
};

}  // namespace

bool BuildCompactHeightfield(int walkableHeight, int walkableClimb, const rcHeightfield& hf,
                             rcCompactHeightfield& chf, std::vector<EdgeSpan>& edges) {
  const int w = hf.width, h = hf.height;
  const int cellCount = w * h;
  edges.clear();
  // The pools bound the live spans: one walk over the columns then both counts and fills them,
  // where Recast walks them twice.
  int bound = 0;
  for (const rcSpanPool* p = hf.pools; p; p = p->next) bound += RC_SPANS_PER_POOL;

  chf.width = w;
  chf.height = h;
  chf.walkableHeight = walkableHeight;
  chf.walkableClimb = walkableClimb;
  chf.maxRegions = 0;
  std::copy(hf.bmin, hf.bmin + 3, chf.bmin);
  std::copy(hf.bmax, hf.bmax + 3, chf.bmax);
  chf.bmax[1] += static_cast<float>(walkableHeight) * hf.ch;
  chf.cs = hf.cs;
  chf.ch = hf.ch;
  chf.cells = static_cast<rcCompactCell*>(
      rcAlloc(sizeof(rcCompactCell) * static_cast<std::size_t>(cellCount), RC_ALLOC_PERM));
  chf.spans = static_cast<rcCompactSpan*>(
      rcAlloc(sizeof(rcCompactSpan) * static_cast<std::size_t>(std::max(bound, 1)), RC_ALLOC_PERM));
  chf.areas = static_cast<unsigned char*>(
      rcAlloc(static_cast<std::size_t>(std::max(bound, 1)), RC_ALLOC_PERM));
  if (!chf.cells || !chf.spans || !chf.areas) return false;
  std::memset(chf.cells, 0, sizeof(rcCompactCell) * static_cast<std::size_t>(cellCount));

  int idx = 0;
  for (int c = 0; c < cellCount; ++c) {
    const rcSpan* s = hf.spans[c];
    if (!s) continue;
    rcCompactCell& cell = chf.cells[c];
    cell.index = static_cast<unsigned int>(idx);
    unsigned int count = 0;
    for (; s; s = s->next) {
      if (s->area == RC_NULL_AREA) continue;
      const int bot = static_cast<int>(s->smax);
      const int top = s->next ? static_cast<int>(s->next->smin) : 0xffff;
      rcCompactSpan& out = chf.spans[idx];
      out.y = static_cast<unsigned short>(bot);
      out.reg = 0;
      out.con = 0;
      out.h = static_cast<unsigned int>(std::clamp(top - bot, 0, 0xff));
      chf.areas[idx] = static_cast<unsigned char>(s->area);
      ++idx;
      ++count;
    }
    cell.count = count & 0xff;
  }
  chf.spanCount = idx;

  // A span joins the lowest span of a neighbouring column with headroom enough between them
  // and a step low enough. Between two columns of one span each (nearly every pair on a
  // level) the test is symmetric: it is made once per pair, on flat copies of floor and
  // ceiling, and read from both sides; other columns take Recast's search.
  std::vector<int> floors(static_cast<std::size_t>(cellCount)), ceilings(floors.size());
  std::vector<unsigned char> single(floors.size(), 0);
  for (int c = 0; c < cellCount; ++c) {
    const rcCompactCell& cell = chf.cells[c];
    if (cell.count != 1) continue;
    const rcCompactSpan& s = chf.spans[cell.index];
    single[static_cast<std::size_t>(c)] = 1;
    floors[static_cast<std::size_t>(c)] = s.y;
    ceilings[static_cast<std::size_t>(c)] = s.y + static_cast<int>(s.h);
  }
  auto fits = [&](int a, int b) {
    const int fa = floors[static_cast<std::size_t>(a)], fb = floors[static_cast<std::size_t>(b)];
    const int top =
        std::min(ceilings[static_cast<std::size_t>(a)], ceilings[static_cast<std::size_t>(b)]);
    return (single[static_cast<std::size_t>(a)] & single[static_cast<std::size_t>(b)] &
            (top - std::max(fa, fb) >= walkableHeight) & (std::abs(fa - fb) <= walkableClimb)) != 0;
  };
  // Links to +x and to +z from each cell.
  std::vector<unsigned char> east(floors.size(), 0), north(floors.size(), 0);
  for (int y = 0; y < h; ++y)
    for (int c = y * w; c + 1 < (y + 1) * w; ++c)
      east[static_cast<std::size_t>(c)] = fits(c, c + 1);
  for (int c = 0; c + w < cellCount; ++c) north[static_cast<std::size_t>(c)] = fits(c, c + w);

  const Steps steps(w);
  const rcCompactCell* cells = chf.cells;
  const rcCompactSpan* spans = chf.spans;
  auto layerTo = [&](int sy, int stop, int nc) -> unsigned int {
    const int k0 = static_cast<int>(cells[nc].index), n = static_cast<int>(cells[nc].count);
    for (int k = 0; k < n; ++k) {
      const rcCompactSpan& ns = spans[k0 + k];
      const int ny = ns.y;
      const int top = std::min(stop, ny + static_cast<int>(ns.h));
      if (top - std::max(sy, ny) >= walkableHeight && std::abs(ny - sy) <= walkableClimb &&
          k <= kMaxLayers)
        return static_cast<unsigned int>(k);
    }
    return RC_NOT_CONNECTED;
  };
  constexpr unsigned int kNone = RC_NOT_CONNECTED;
  auto search = [&](int x, int y, int c) {
    const int n = static_cast<int>(cells[c].count);
    const bool inside[4] = {x > 0, h - 1 > y, w - 1 > x, y > 0};
    const int i0 = static_cast<int>(cells[c].index);
    for (int i = i0; i < i0 + n; ++i) {
      const int sy = spans[i].y, stop = spans[i].y + static_cast<int>(spans[i].h);
      unsigned int con = 0;
      bool edge = false;
      for (int dir = 0; dir < 4; ++dir) {
        const unsigned int layer = inside[dir] ? layerTo(sy, stop, c + steps.cell[dir]) : kNone;
        edge |= layer == kNone;
        con |= layer << (dir * 6);
      }
      chf.spans[i].con = con;
      if (edge) edges.push_back({c, i});
    }
  };
  auto many = [&](int c) { return cells[c].count > 1; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int c = x + y * w;
      const int n = static_cast<int>(cells[c].count);
      if (!n) continue;
      const bool simple = n == 1 && x > 0 && y > 0 && x < w - 1 && y < h - 1 && !many(c - 1) &&
                          !many(c + 1) && !many(c - w) && !many(c + w);
      if (!simple) {
        search(x, y, c);
        continue;
      }
      const auto bits = [](unsigned char linked, int dir) {
        return (linked ? 0u : kNone) << (dir * 6);
      };
      const unsigned int con = bits(east[static_cast<std::size_t>(c - 1)], 0) |
                               bits(north[static_cast<std::size_t>(c)], 1) |
                               bits(east[static_cast<std::size_t>(c)], 2) |
                               bits(north[static_cast<std::size_t>(c - w)], 3);
      const int i = static_cast<int>(cells[c].index);
      chf.spans[i].con = con;
      if (con) edges.push_back({c, i});
    }
  }
  return true;
}

std::vector<EdgeSpan> EdgeSpans(const rcCompactHeightfield& chf) {
  std::vector<EdgeSpan> edges;
  const Steps steps(chf.width);
  for (int c = 0; c < chf.width * chf.height; ++c) {
    const rcCompactCell& cell = chf.cells[c];
    for (int i = static_cast<int>(cell.index), ni = i + static_cast<int>(cell.count); i < ni; ++i) {
      bool edge = chf.areas[i] == RC_NULL_AREA;
      for (int dir = 0; dir < 4 && !edge; ++dir) {
        const int con = rcGetCon(chf.spans[i], dir);
        edge =
            con == RC_NOT_CONNECTED ||
            chf.areas[static_cast<int>(chf.cells[c + steps.cell[dir]].index) + con] == RC_NULL_AREA;
      }
      if (edge) edges.push_back({c, i});
    }
  }
  return edges;
}

void ErodeWalkableArea(int radius, rcCompactHeightfield& chf, const std::vector<EdgeSpan>& edges) {
  if (radius <= 0 || edges.empty()) return;
  const unsigned char thr = static_cast<unsigned char>(radius * 2);
  const int w = chf.width, h = chf.height;
  // Distances below 2 * radius take fewer than `radius` steps from an edge span, each to one of
  // the 8 cells around: only cells within radius - 1 of an edge (in both axes) can be cleared.
  // Recast's two raster passes, run over just those cells, clear exactly what they clear over
  // the whole grid, since a value below the threshold only ever comes from one below it.
  const int reach = radius - 1;
  std::vector<unsigned char> band(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  if (reach <= 2) {
    // Agents a few cells wide (the usual case): each edge marks its own small square.
    for (const EdgeSpan& e : edges) {
      const int ex = e.cell % w, ey = e.cell / w;
      const int x0 = std::max(0, ex - reach), x1 = std::min(w - 1, ex + reach);
      for (int y = std::max(0, ey - reach); y <= std::min(h - 1, ey + reach); ++y)
        std::memset(&band[static_cast<std::size_t>(x0 + y * w)], 1,
                    static_cast<std::size_t>(x1 - x0 + 1));
    }
  } else {
    for (const EdgeSpan& e : edges) band[static_cast<std::size_t>(e.cell)] = 1;
    // Widen along rows then along columns, each with a running count over the window.
    std::vector<unsigned char> rows(band.size(), 0);
    for (int y = 0; y < h; ++y) {
      const unsigned char* in = &band[static_cast<std::size_t>(y * w)];
      unsigned char* out = &rows[static_cast<std::size_t>(y * w)];
      int inWindow = 0;
      for (int x = 0; x < std::min(reach, w); ++x) inWindow += in[x];
      for (int x = 0; x < w; ++x) {
        if (x + reach < w) inWindow += in[x + reach];
        if (x - reach - 1 >= 0) inWindow -= in[x - reach - 1];
        out[x] = inWindow > 0;
      }
    }
    for (int x = 0; x < w; ++x) {
      int inWindow = 0;
      for (int y = 0; y < std::min(reach, h); ++y)
        inWindow += rows[static_cast<std::size_t>(x + y * w)];
      for (int y = 0; y < h; ++y) {
        if (y + reach < h) inWindow += rows[static_cast<std::size_t>(x + (y + reach) * w)];
        if (y - reach - 1 >= 0) inWindow -= rows[static_cast<std::size_t>(x + (y - reach - 1) * w)];
        band[static_cast<std::size_t>(x + y * w)] = inWindow > 0;
      }
    }
  }

  std::vector<unsigned char> dist(static_cast<std::size_t>(chf.spanCount), 0xff);
  for (const EdgeSpan& e : edges) dist[static_cast<std::size_t>(e.span)] = 0;
  const Steps steps(w);
  const rcCompactCell* cells = chf.cells;
  const rcCompactSpan* spans = chf.spans;
  // From span i in cell c: the straight neighbour across `dir` (2 more), then from that one the
  // diagonal across `turn` (3 more); the same steps, in the same order, as Recast takes.
  auto relax = [&](int c, int i, int dir, int turn) {
    const int con = rcGetCon(spans[i], dir);
    if (con == RC_NOT_CONNECTED) return;
    const int ac = c + steps.cell[dir];
    const int ai = static_cast<int>(cells[ac].index) + con;
    unsigned char& d = dist[static_cast<std::size_t>(i)];
    d = std::min<unsigned char>(d, static_cast<unsigned char>(std::min(dist[ai] + 2, 255)));
    const int acon = rcGetCon(spans[ai], turn);
    if (acon == RC_NOT_CONNECTED) return;
    const int aai = static_cast<int>(cells[ac + steps.cell[turn]].index) + acon;
    d = std::min<unsigned char>(d, static_cast<unsigned char>(std::min(dist[aai] + 3, 255)));
  };
  for (int c = 0; c < w * h; ++c) {
    if (!band[static_cast<std::size_t>(c)]) continue;
    for (int i = static_cast<int>(cells[c].index), ni = i + static_cast<int>(cells[c].count);
         i < ni; ++i) {
      relax(c, i, 0, 3);
      relax(c, i, 3, 2);
    }
  }
  for (int c = w * h - 1; c >= 0; --c) {
    if (!band[static_cast<std::size_t>(c)]) continue;
    for (int i = static_cast<int>(cells[c].index), ni = i + static_cast<int>(cells[c].count);
         i < ni; ++i) {
      relax(c, i, 2, 1);
      relax(c, i, 1, 0);
    }
  }
  for (int c = 0; c < w * h; ++c) {
    if (!band[static_cast<std::size_t>(c)]) continue;
    for (int i = static_cast<int>(cells[c].index), ni = i + static_cast<int>(cells[c].count);
         i < ni; ++i)
      if (dist[static_cast<std::size_t>(i)] < thr) chf.areas[i] = RC_NULL_AREA;
  }
}

void BuildLayerRegions(rcCompactHeightfield& chf, int borderSize, int minRegionArea) {
  const int w = chf.width, h = chf.height;
  const rcCompactCell* cells = chf.cells;
  const rcCompactSpan* spans = chf.spans;
  const unsigned char* areas = chf.areas;
  const Steps steps(w);
  std::vector<unsigned short> srcReg(static_cast<std::size_t>(chf.spanCount), 0);
  unsigned short id = 1;
  // Each cell's first span, out of its bit field once for the many lookups below.
  std::vector<int> first(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t c = 0; c < first.size(); ++c) first[c] = static_cast<int>(cells[c].index);

  auto paint = [&](int minx, int maxx, int miny, int maxy, unsigned short reg) {
    for (int y = miny; y < maxy; ++y)
      for (int x = minx; x < maxx; ++x) {
        const rcCompactCell& c = cells[x + y * w];
        for (int i = static_cast<int>(c.index), ni = i + static_cast<int>(c.count); i < ni; ++i)
          if (areas[i] != RC_NULL_AREA) srcReg[static_cast<std::size_t>(i)] = reg;
      }
  };
  if (borderSize > 0) {
    const int bw = std::min(w, borderSize), bh = std::min(h, borderSize);
    paint(0, bw, 0, h, id++ | kBorderRegion);
    paint(w - bw, w, 0, h, id++ | kBorderRegion);
    paint(0, w, 0, bh, id++ | kBorderRegion);
    paint(0, w, h - bh, h, id++ | kBorderRegion);
  }
  chf.borderSize = borderSize;

  // Each row's runs: a run continues the region of the run before it in the row below when
  // that region touches no other run of this row and nothing else of this run's.
  struct Sweep {
    unsigned short id, ns, nei;
  };
  std::vector<Sweep> sweeps;
  std::vector<int> prev;
  for (int y = borderSize; y < h - borderSize; ++y) {
    prev.assign(static_cast<std::size_t>(id) + 1, 0);
    sweeps.resize(1);
    unsigned short rid = 1;
    for (int x = borderSize; x < w - borderSize; ++x) {
      const int c = x + y * w;
      for (int i = static_cast<int>(cells[c].index), ni = i + static_cast<int>(cells[c].count);
           i < ni; ++i) {
        if (areas[i] == RC_NULL_AREA) continue;
        const rcCompactSpan& s = spans[i];
        unsigned short previd = 0;
        if (const int con = rcGetCon(s, 0); con != RC_NOT_CONNECTED) {
          const int ai = first[static_cast<std::size_t>(c - 1)] + con;
          const unsigned short r = srcReg[static_cast<std::size_t>(ai)];
          if ((r & kBorderRegion) == 0 && areas[i] == areas[ai]) previd = r;
        }
        if (!previd) {
          previd = rid++;
          sweeps.push_back({0, 0, 0});
        }
        if (const int con = rcGetCon(s, 3); con != RC_NOT_CONNECTED) {
          const int ai = first[static_cast<std::size_t>(c - w)] + con;
          const unsigned short nr = srcReg[static_cast<std::size_t>(ai)];
          if (nr && (nr & kBorderRegion) == 0 && areas[i] == areas[ai]) {
            Sweep& sw = sweeps[previd];
            if (!sw.nei || sw.nei == nr) {
              sw.nei = nr;
              ++sw.ns;
              ++prev[nr];
            } else {
              sw.nei = kManyNeighbours;
            }
          }
        }
        srcReg[static_cast<std::size_t>(i)] = previd;
      }
    }
    for (int i = 1; i < rid; ++i) {
      Sweep& sw = sweeps[static_cast<std::size_t>(i)];
      if (sw.nei != kManyNeighbours && sw.nei != 0 && prev[sw.nei] == static_cast<int>(sw.ns))
        sw.id = sw.nei;
      else
        sw.id = id++;
    }
    for (int x = borderSize; x < w - borderSize; ++x) {
      const rcCompactCell& c = cells[x + y * w];
      for (int i = static_cast<int>(c.index), ni = i + static_cast<int>(c.count); i < ni; ++i) {
        unsigned short& r = srcReg[static_cast<std::size_t>(i)];
        if (r > 0 && r < rid) r = sweeps[r].id;
      }
    }
  }

  // Each region's neighbours in the order first met (the order the layers are grown in
  // decides which regions join them), and the regions sharing a column with it.
  const int nreg = id + 1;
  struct Region {
    int spanCount = 0;
    unsigned short id = 0;
    bool connectsToBorder = false;
    std::vector<int> connections, floors;
  };
  std::vector<Region> regions(static_cast<std::size_t>(nreg));
  std::vector<int> column;
  for (int c = 0; c < w * h; ++c) {
    const int i0 = static_cast<int>(cells[c].index), ni = i0 + static_cast<int>(cells[c].count);
    column.clear();
    for (int i = i0; i < ni; ++i) {
      const int ri = srcReg[static_cast<std::size_t>(i)];
      if (ri == 0 || ri >= nreg) continue;
      Region& reg = regions[static_cast<std::size_t>(ri)];
      ++reg.spanCount;
      if (ni - i0 > 1) column.push_back(ri);
      const unsigned int cons = spans[i].con;
      // Inside a region (most spans): all four neighbours are the first of their columns.
      if (cons == 0) {
        auto same = [&](int nc) {
          return srcReg[static_cast<std::size_t>(first[static_cast<std::size_t>(nc)])] == ri;
        };
        if (same(c - 1) & same(c + w) & same(c + 1) & same(c - w)) continue;
      }
      for (int dir = 0; dir < 4; ++dir) {
        const int con = rcGetCon(spans[i], dir);
        if (con == RC_NOT_CONNECTED) continue;
        const int ai = first[static_cast<std::size_t>(c + steps.cell[dir])] + con;
        const int rai = srcReg[static_cast<std::size_t>(ai)];
        if (rai == ri) continue;
        if (rai > 0 && rai < nreg &&
            std::find(reg.connections.begin(), reg.connections.end(), rai) == reg.connections.end())
          reg.connections.push_back(rai);
        if (rai & kBorderRegion) reg.connectsToBorder = true;
      }
    }
    for (std::size_t a = 0; a + 1 < column.size(); ++a)
      for (std::size_t b = a + 1; b < column.size(); ++b) {
        if (column[a] == column[b]) continue;
        auto addFloor = [&](int to, int floor) {
          std::vector<int>& f = regions[static_cast<std::size_t>(to)].floors;
          if (std::find(f.begin(), f.end(), floor) == f.end()) f.push_back(floor);
        };
        addFloor(column[a], column[b]);
        addFloor(column[b], column[a]);
      }
  }

  // Grow layers breadth first from each region not yet in one, never taking in a region that
  // shares a column with the layer.
  unsigned short layerId = 1;
  std::vector<int> overlapStamp(static_cast<std::size_t>(nreg), 0);
  std::vector<int> queue;
  for (int i = 1; i < nreg; ++i) {
    Region& root = regions[static_cast<std::size_t>(i)];
    if (root.id) continue;
    root.id = layerId;
    for (int f : root.floors) overlapStamp[static_cast<std::size_t>(f)] = layerId;
    queue.assign(1, i);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const Region& reg = regions[static_cast<std::size_t>(queue[head])];
      for (int nei : reg.connections) {
        Region& regn = regions[static_cast<std::size_t>(nei)];
        if (regn.id || overlapStamp[static_cast<std::size_t>(nei)] == layerId) continue;
        queue.push_back(nei);
        regn.id = layerId;
        for (int f : regn.floors) overlapStamp[static_cast<std::size_t>(f)] = layerId;
        root.spanCount += regn.spanCount;
        regn.spanCount = 0;
        root.connectsToBorder = root.connectsToBorder || regn.connectsToBorder;
      }
    }
    ++layerId;
  }

  // Small layers off the border go; the rest are numbered in order of their first region.
  std::vector<unsigned short> newId(static_cast<std::size_t>(layerId) + 1, 0);
  std::vector<char> dropped(static_cast<std::size_t>(layerId) + 1, 0);
  for (const Region& r : regions)
    if (r.spanCount > 0 && r.spanCount < minRegionArea && !r.connectsToBorder) dropped[r.id] = 1;
  unsigned short next = 0;
  std::vector<unsigned short> finalId(static_cast<std::size_t>(nreg), 0);
  for (int i = 0; i < nreg; ++i) {
    const unsigned short layer = regions[static_cast<std::size_t>(i)].id;
    if (layer == 0 || dropped[layer]) continue;
    if (!newId[layer]) newId[layer] = ++next;
    finalId[static_cast<std::size_t>(i)] = newId[layer];
  }
  chf.maxRegions = next;
  for (int i = 0; i < chf.spanCount; ++i) {
    const unsigned short r = srcReg[static_cast<std::size_t>(i)];
    chf.spans[i].reg = (r & kBorderRegion) ? r : finalId[r];
  }
}

}  // namespace rb::NavMeshPasses
