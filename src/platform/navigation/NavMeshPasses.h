#pragma once

#include <vector>

struct rcCompactHeightfield;
struct rcHeightfield;

namespace rb {

/// Our own versions of three Recast passes, over Recast's public structures. Each gives exactly
/// what Recast's function of the same name gives (the same spans, connections, areas and
/// region ids, so the same navmesh), in a fraction of its time on the open floors levels are
/// made of. Internal to the navigation module; called by NavMeshBuilder once per tile, in this
/// order.
namespace NavMeshPasses {

/// A span erosion grows from, with the cell (x + z * width) it stands in.
struct EdgeSpan {
  int cell;
  int span;
};

/// rcBuildCompactHeightfield: `chf` (fresh from rcAllocCompactHeightfield) gets `hf`'s
/// walkable spans and their connections. Also lists in `edges` every span with fewer than four
/// connections: what erosion grows from. False when out of memory.
bool BuildCompactHeightfield(int walkableHeight, int walkableClimb, const rcHeightfield& hf,
                             rcCompactHeightfield& chf, std::vector<EdgeSpan>& edges);

/// The spans erosion grows from when no list was kept: null ones, and walkable ones missing a
/// connection or connected to a null one.
std::vector<EdgeSpan> EdgeSpans(const rcCompactHeightfield& chf);

/// rcErodeWalkableArea: clears every span closer than `radius` cells to an edge span (as
/// Recast measures: 2 per straight step, 3 per diagonal one); nothing when `radius` <= 0. Only
/// the band of cells within `radius` of `edges` is visited.
void ErodeWalkableArea(int radius, rcCompactHeightfield& chf, const std::vector<EdgeSpan>& edges);

/// rcBuildLayerRegions: row-by-row regions merged into non-overlapping layers, those smaller
/// than `minRegionArea` spans (and off the border) dropped.
void BuildLayerRegions(rcCompactHeightfield& chf, int borderSize, int minRegionArea);

}  // namespace NavMeshPasses
}  // namespace rb
