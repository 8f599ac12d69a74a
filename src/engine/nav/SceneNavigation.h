// The scene's side of navigation: which colliders are floors, obstacles and doors, the NavAgent
// components and their crowd agents, and the frame's navigation phase. The World owns one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Ref.h"
#include "engine/nav/Navigation.h"

namespace dh::engine {

class World;
struct ColliderComponent;
struct NavAgentComponent;

class SceneNavigation {
 public:
  explicit SceneNavigation(World& world);
  ~SceneNavigation();

  // The mesh, built first if the scene has not needed it yet.
  Navigation& mesh() {
    buildPending();
    return *nav_;
  }
  // The stand-in or another back end; the next build() uses it.
  void setBackend(std::unique_ptr<Navigation> nav) { nav_ = std::move(nav); }

  // Builds the mesh from the world's colliders with the scene's settings and takes in every
  // NavAgent; a scene load calls it once the scene's objects exist. Walkable boxes are floor;
  // solid colliders that can move (below an animator) or are switched off at load are doors,
  // shutting the floor they stand over at load while they are active and stand there; every
  // other solid collider is an obstacle. Colliders carried by an agent take no part.
  void build();
  // What a scene load does: takes the scene's colliders and agents as build() would, but cuts
  // the mesh only once something needs it (an agent in the scene, or a path asked for), so the
  // nights without a pursuer load without the cost. Doors keep their load pose as "shut".
  void prepare();
  // An agent added after build().
  void addAgent(NavAgentComponent& agent);
  // The frame's navigation phase: doors, destinations, the crowd's step by `dt` (game time, so
  // a paused game holds agents still), then objects placed where their agents stand.
  void step(float dt);

 private:
  struct Door {
    ColliderComponent* collider;
    std::weak_ptr<Lifetime> life;
    Vec3 position;
    Quat rotation;
    uint64_t seen = 0;  // the transform clock when last looked at
    bool active = false;
    bool closed = true;
  };
  struct Agent {
    NavAgentComponent* component;
    std::weak_ptr<Lifetime> life;
    int id = -1;
    Vec3 placed{0.0f};       // where the crowd last put the object
    Vec3 requested{0.0f};    // the destination the current path leads to
    unsigned doorsSeen = 0;  // doorChanges_ when the path was planned
    bool hasRequest = false;
    bool stopped = false;
  };
  void buildPending();
  void updateDoors();
  void steer(Agent& a);
  void place(Agent& a, float dt);

  World& world_;
  std::unique_ptr<Navigation> nav_;
  std::vector<Door> doors_;
  NavInput pending_;      // the scene as prepare() found it
  NavSettings settings_;  // and the agent it is cut for
  bool built_ = true;     // the mesh matches the scene
  std::vector<Agent> agents_;
  unsigned doorChanges_ = 0;  // a door opened or closed: paths are planned again
};

}  // namespace dh::engine
