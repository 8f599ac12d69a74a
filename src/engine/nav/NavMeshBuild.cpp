#include "engine/nav/NavMeshBuild.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace dh::engine {

namespace {

// Boxes beyond these sizes are faults of the scene, not geometry: a heightfield over them would
// take all the memory there is.
constexpr float kMaxHalfExtent = 5000.0f;
constexpr float kMaxCoordinate = 100000.0f;
// Cells along one side of the heightfield; a larger scene gets coarser cells.
constexpr float kMaxCells = 2048.0f;

bool usable(const NavBox& b) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(b.centre[i]) || !std::isfinite(b.halfExtents[i]) ||
        std::abs(b.centre[i]) > kMaxCoordinate || std::abs(b.halfExtents[i]) > kMaxHalfExtent)
      return false;
  return std::isfinite(b.rotation.w) && std::isfinite(b.rotation.x) &&
         std::isfinite(b.rotation.y) && std::isfinite(b.rotation.z);
}

// Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
std::array<Vec3, 8> corners(const NavBox& b) {
  std::array<Vec3, 8> c;
  Quat q = glm::normalize(b.rotation);
  for (int i = 0; i < 8; ++i) {
    Vec3 local{(i & 1) ? b.halfExtents.x : -b.halfExtents.x,
               (i & 2) ? b.halfExtents.y : -b.halfExtents.y,
               (i & 4) ? b.halfExtents.z : -b.halfExtents.z};
    c[i] = b.centre + q * local;
  }
  return c;
}

// The twelve triangles of a box, each wound so that Recast's normal (v1 - v0) × (v2 - v0)
// points out of the box: Recast calls a triangle floor by that normal, so a face wound the
// other way would make the underside walkable and the top a wall.
void boxTriangles(const NavBox& b, std::array<float, 24>& verts, std::array<int, 36>& tris) {
  auto c = corners(b);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) verts[i * 3 + k] = c[i][k];
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  int n = 0;
  for (auto& f : faces) {
    for (int t = 0; t < 2; ++t) {
      int a = f[0], p = f[t + 1], q = f[t + 2];
      Vec3 normal = glm::cross(c[p] - c[a], c[q] - c[a]);
      Vec3 outward = (c[a] + c[p] + c[q]) / 3.0f - b.centre;
      if (glm::dot(normal, outward) < 0) std::swap(p, q);
      tris[n++] = a;
      tris[n++] = p;
      tris[n++] = q;
    }
  }
}

// The outline of a box seen from above: the convex hull of its corners in x and z.
std::vector<float> footprint(const NavBox& b, float& minY, float& maxY) {
  auto c = corners(b);
  minY = maxY = c[0].y;
  std::vector<Vec2> pts;
  for (auto& p : c) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    pts.push_back({p.x, p.z});
  }
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto turn = [](Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (Vec2 p : hull) out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

struct Freer {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer>;

}  // namespace

bool buildNavMeshData(const NavInput& input, const NavSettings& s, NavMeshData& out) {
  std::vector<const NavBox*> floors;
  Vec3 lo{0}, hi{0};
  bool first = true;
  for (auto& b : input.walkable) {
    if (!usable(b)) continue;
    for (Vec3 c : corners(b)) {
      lo = first ? c : glm::min(lo, c);
      hi = first ? c : glm::max(hi, c);
      first = false;
    }
    floors.push_back(&b);
  }
  if (floors.empty()) return false;

  // Indoors a cell of a third of the agent's radius keeps doorways open after the walls are
  // pushed back by the radius; cells half as tall keep steps within the climb.
  float cs = s.agentRadius / 3.0f;
  cs = std::max(cs, std::max(hi.x - lo.x, hi.z - lo.z) / kMaxCells);
  float span = hi.y - lo.y + s.agentHeight;
  // Recast keeps heights in 13 bits and headroom in 8.
  float ch = std::max({cs / 2.0f, s.agentHeight / 250.0f, span / 8000.0f});
  lo -= Vec3(2 * cs, 0, 2 * cs);
  hi += Vec3(2 * cs, s.agentHeight, 2 * cs);

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  rcVcopy(cfg.bmin, &lo.x);
  rcVcopy(cfg.bmax, &hi.x);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  cfg.walkableSlopeAngle = s.agentSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / ch));
  // The small allowance keeps 0.4 / (0.4 / 3) from rounding up to four cells.
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs - 0.01f));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.1f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;

  rcContext ctx(false);
  Owned<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  std::array<float, 24> verts;
  std::array<int, 36> tris;
  for (const NavBox* b : floors) {
    boxTriangles(*b, verts, tris);
    unsigned char areas[12] = {};
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), 8, tris.data(), 12, areas);
    rcRasterizeTriangles(&ctx, verts.data(), 8, tris.data(), areas, 12, *hf, cfg.walkableClimb);
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return false;
  hf.reset();

  // Obstacles are never voxelised: a box's hollow inside and its top would become floor (a
  // walkable island on every table). Instead the floor under each one, from an agent's height
  // below it up to its top, is cut out; a box must rise a little above a floor to block it.
  float minY, maxY;
  for (auto& b : input.obstacles) {
    if (!usable(b)) continue;
    auto poly = footprint(b, minY, maxY);
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), minY - s.agentHeight,
                         maxY - 0.5f * ch, RC_NULL_AREA, *chf);
  }
  // Walls, ledges and obstacles push the floor back by the agent's radius.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
  // A doorway is its own area, grown by the radius, so its polygons can be shut and opened
  // without a rebuild.
  for (size_t i = 0; i < input.doors.size() && i < static_cast<size_t>(kMaxDoors); ++i) {
    NavBox grown = input.doors[i];
    if (!usable(grown)) continue;
    grown.halfExtents.x += s.agentRadius + cs;
    grown.halfExtents.z += s.agentRadius + cs;
    auto poly = footprint(grown, minY, maxY);
    rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(poly.size() / 3), minY - s.agentHeight,
                         maxY - 0.5f * ch, static_cast<unsigned char>(i + 1), *chf);
  }

  // Monotone partitioning: a third of the watershed's time, and a pursuer does not mind the
  // longer polygons it makes.
  if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  Owned<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return false;
  Owned<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return false;
  if (pmesh->npolys == 0) return false;
  Owned<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return false;
  // Every door starts closed.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] >= 1 && pmesh->areas[i] <= kMaxDoors ? 0 : kWalkFlag;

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
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  out = {};
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return false;
  out.cellSize = cs;
  out.cellHeight = ch;
  return true;
}

}  // namespace dh::engine
