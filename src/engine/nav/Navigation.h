// The navigation mesh and the crowd that moves agents over it. Built from boxes: the floors the
// scene marks walkable, the solid colliders that stand in the way, and the doors (colliders that
// may move) whose doorway is shut while they stand closed. Recast's and Detour's types stay out
// of this header; makeNullNavigation() is the stand-in that has no mesh and moves nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/Math.h"

namespace dh::engine {

// The agent the mesh is cut for, in metres and degrees: a scene setting.
struct NavSettings {
  float agentRadius = 0.4f;  // how far the mesh keeps from walls
  float agentHeight = 1.8f;  // headroom an agent needs
  float agentClimb = 0.35f;  // highest step it walks up
  float agentSlope = 45.0f;  // steepest floor it walks on
};

// An oriented box in world space.
struct NavBox {
  Vec3 centre{0.0f};
  Vec3 halfExtents{0.5f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct NavInput {
  std::vector<NavBox> walkable;   // their upward faces are floor
  std::vector<NavBox> obstacles;  // nothing stands where they stand
  std::vector<NavBox> doors;      // by index; their doorway blocks while setDoorClosed says so
};

struct NavAgentParams {
  float radius = 0.4f;
  float height = 1.8f;
  float speed = 3.5f;
  float acceleration = 8.0f;
};

class Navigation {
 public:
  virtual ~Navigation() = default;

  // Replaces the mesh, dropping every agent. False if nothing walkable came of it.
  virtual bool build(const NavInput& input, const NavSettings& settings) = 0;
  virtual bool hasMesh() const = 0;
  // Every door starts closed.
  virtual void setDoorClosed(int door, bool closed) = 0;

  // The point of the mesh nearest `p` within a short reach (a metre or two), if any.
  virtual std::optional<Vec3> nearestPoint(Vec3 p) const = 0;
  // A path that reaches `to` (not merely the nearest point to it); its corners, `from`
  // excluded, go to `corners` when given.
  virtual bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners = nullptr) const = 0;

  // An agent standing at `position` (snapped onto the mesh); -1 if it stands off the mesh.
  virtual int addAgent(Vec3 position, const NavAgentParams& params) = 0;
  virtual void removeAgent(int agent) = 0;
  // Steers toward the mesh point nearest `target`; false (and nothing changes) if there is none.
  // A target that cannot be reached leads as near as the mesh allows.
  virtual bool setTarget(int agent, Vec3 target) = 0;
  // Asks for zero velocity: the agent slows to a halt at its acceleration.
  virtual void stopAgent(int agent) = 0;
  virtual void step(float dt) = 0;
  virtual Vec3 agentPosition(int agent) const = 0;
  virtual Vec3 agentVelocity(int agent) const = 0;
};

std::unique_ptr<Navigation> makeRecastNavigation();
std::unique_ptr<Navigation> makeNullNavigation();

}  // namespace dh::engine
