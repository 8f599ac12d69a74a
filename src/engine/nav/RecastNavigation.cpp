// Detour's half: the mesh, its queries and the crowd. The crowd steers, accelerates and keeps
// agents on the mesh; the paths it follows are planned here, because a destination renewed
// every frame would otherwise restart the crowd's own search (twenty steps at a time) each
// frame and leave the agent following half-finished paths into dead ends.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMeshBuild.h"

namespace dh::engine {

namespace {

constexpr int kMaxAgents = 32;
constexpr int kMaxNodes = 2048;
constexpr int kMaxPath = 256;
// How far from a point the mesh is looked for: a metre and a half around, two metres up and
// down (a pursuer's goal is the player's capsule centre, about a metre above the floor).
constexpr float kReach[3] = {1.5f, 2.0f, 1.5f};
// A goal that moved less than this slides the end of the current path along the floor instead
// of planning again.
constexpr float kSlideLimit = 1.0f;

float flatDistance(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

class RecastNavigation final : public Navigation {
 public:
  RecastNavigation() { filter_.setIncludeFlags(kWalkFlag); }
  ~RecastNavigation() override { clear(); }

  bool build(const NavInput& input, const NavSettings& settings) override {
    clear();
    NavMeshData data;
    if (!buildNavMeshData(input, settings, data)) return false;
    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(data.data, data.size, DT_TILE_FREE_DATA))) {
      // A mesh that failed to take the tile does not own its data.
      dtFree(data.data);
      if (mesh_) dtFreeNavMesh(mesh_);
      mesh_ = nullptr;
      return false;
    }
    query_ = dtAllocNavMeshQuery();
    crowd_ = dtAllocCrowd();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kMaxNodes)) || !crowd_ ||
        !crowd_->init(kMaxAgents, std::max(2.0f, settings.agentRadius * 4), mesh_)) {
      clear();
      return false;
    }
    crowd_->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    doorPolys_.assign(std::min(input.doors.size(), static_cast<size_t>(kMaxDoors)), {});
    doorClosed_.assign(doorPolys_.size(), true);
    const dtNavMesh* m = mesh_;
    for (int t = 0; t < m->getMaxTiles(); ++t) {
      const dtMeshTile* tile = m->getTile(t);
      if (!tile || !tile->header) continue;
      dtPolyRef base = m->getPolyRefBase(tile);
      for (int i = 0; i < tile->header->polyCount; ++i) {
        int area = tile->polys[i].getArea();
        if (area >= 1 && area <= static_cast<int>(doorPolys_.size()))
          doorPolys_[area - 1].push_back(base | static_cast<dtPolyRef>(i));
      }
    }
    return true;
  }

  bool hasMesh() const override { return mesh_ != nullptr; }

  void setDoorClosed(int door, bool closed) override {
    if (door < 0 || door >= static_cast<int>(doorPolys_.size()) || doorClosed_[door] == closed)
      return;
    doorClosed_[door] = closed;
    for (dtPolyRef ref : doorPolys_[door]) mesh_->setPolyFlags(ref, closed ? 0 : kWalkFlag);
  }

  std::optional<Vec3> nearestPoint(Vec3 p) const override {
    dtPolyRef ref;
    Vec3 out;
    if (!nearest(p, ref, out)) return std::nullopt;
    return out;
  }

  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const override {
    dtPolyRef a, b;
    Vec3 start, end;
    if (!nearest(from, a, start) || !nearest(to, b, end)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    dtStatus st = query_->findPath(a, b, &start.x, &end.x, &filter_, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0 || path[n - 1] != b || (st & DT_PARTIAL_RESULT)) return false;
    if (corners) {
      float pts[kMaxPath * 3];
      int count = 0;
      query_->findStraightPath(&start.x, &end.x, path, n, pts, nullptr, nullptr, &count, kMaxPath);
      corners->clear();
      for (int i = 1; i < count; ++i)
        corners->push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    }
    return true;
  }

  int addAgent(Vec3 position, const NavAgentParams& p) override {
    if (!crowd_) return -1;
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxAcceleration = p.acceleration;
    params.maxSpeed = p.speed;
    params.collisionQueryRange = p.radius * 12.0f;
    params.pathOptimizationRange = p.radius * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    int id = crowd_->addAgent(&position.x, &params);
    if (id >= 0 && crowd_->getAgent(id)->state == DT_CROWDAGENT_STATE_INVALID) {
      crowd_->removeAgent(id);
      id = -1;
    }
    return id;
  }

  void removeAgent(int agent) override {
    if (crowd_ && agent >= 0) crowd_->removeAgent(agent);
  }

  bool setTarget(int agent, Vec3 target) override {
    dtCrowdAgent* ag = editable(agent);
    dtPolyRef ref;
    Vec3 goal;
    if (!ag || !nearest(target, ref, goal)) return false;
    // A goal that walked a step: move the path's end along the floor to it.
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0 &&
        flatDistance(&goal.x, ag->targetPos) < kSlideLimit &&
        ag->corridor.moveTargetPosition(&goal.x, query_, &filter_) &&
        ag->corridor.getLastPoly() == ref &&
        flatDistance(ag->corridor.getTarget(), &goal.x) < 0.01f) {
      dtVcopy(ag->targetPos, &goal.x);
      ag->targetRef = ref;
      return true;
    }
    dtPolyRef start = ag->corridor.getFirstPoly();
    if (!start) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    dtStatus st = query_->findPath(start, ref, ag->npos, &goal.x, &filter_, path, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0) return false;
    // Out of reach: as near as the mesh allows.
    bool partial = path[n - 1] != ref;
    if (partial) {
      Vec3 nearest = goal;
      query_->closestPointOnPoly(path[n - 1], &goal.x, &nearest.x, nullptr);
      goal = nearest;
    }
    ag->corridor.setCorridor(&goal.x, path, n);
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, &goal.x);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    return true;
  }

  void stopAgent(int agent) override {
    const float zero[3] = {0, 0, 0};
    if (editable(agent)) crowd_->requestMoveVelocity(agent, zero);
  }

  void step(float dt) override {
    if (crowd_ && dt > 0) crowd_->update(dt, nullptr);
  }

  Vec3 agentPosition(int agent) const override {
    const dtCrowdAgent* ag = crowd_ ? crowd_->getAgent(agent) : nullptr;
    return ag ? Vec3(ag->npos[0], ag->npos[1], ag->npos[2]) : Vec3(0.0f);
  }

  Vec3 agentVelocity(int agent) const override {
    const dtCrowdAgent* ag = crowd_ ? crowd_->getAgent(agent) : nullptr;
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0.0f);
  }

 private:
  bool nearest(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    if (!query_) return false;
    ref = 0;
    dtStatus st = query_->findNearestPoly(&p.x, kReach, &filter_, &ref, &out.x);
    return dtStatusSucceed(st) && ref != 0;
  }

  dtCrowdAgent* editable(int agent) {
    if (!crowd_ || agent < 0 || agent >= crowd_->getAgentCount()) return nullptr;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
    return ag && ag->active ? ag : nullptr;
  }

  void clear() {
    if (crowd_) dtFreeCrowd(crowd_);
    if (query_) dtFreeNavMeshQuery(query_);
    if (mesh_) dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    doorPolys_.clear();
    doorClosed_.clear();
  }

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  std::vector<std::vector<dtPolyRef>> doorPolys_;
  std::vector<bool> doorClosed_;
};

// No mesh: nothing is walkable and every agent stands where it was put.
class NullNavigation final : public Navigation {
 public:
  bool build(const NavInput&, const NavSettings&) override { return false; }
  bool hasMesh() const override { return false; }
  void setDoorClosed(int, bool) override {}
  std::optional<Vec3> nearestPoint(Vec3) const override { return std::nullopt; }
  bool findPath(Vec3, Vec3, std::vector<Vec3>*) const override { return false; }
  int addAgent(Vec3, const NavAgentParams&) override { return -1; }
  void removeAgent(int) override {}
  bool setTarget(int, Vec3) override { return false; }
  void stopAgent(int) override {}
  void step(float) override {}
  Vec3 agentPosition(int) const override { return Vec3(0.0f); }
  Vec3 agentVelocity(int) const override { return Vec3(0.0f); }
};

}  // namespace

std::unique_ptr<Navigation> makeRecastNavigation() { return std::make_unique<RecastNavigation>(); }
std::unique_ptr<Navigation> makeNullNavigation() { return std::make_unique<NullNavigation>(); }

}  // namespace dh::engine
