// The objects of the current scene (and the persistent ones), the collision world, and the
// walks over them that the frame loop makes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Builtins.h"
#include "engine/Object.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/SceneNavigation.h"
#include "engine/physics/Physics.h"

namespace dh::engine {

class Game;

struct SceneSettings {
  Vec3 ambient{0.08f, 0.08f, 0.1f};
  Vec3 fogColor{0.02f, 0.02f, 0.03f};
  float fogDensity = 0.0f;                     // exponential fog; 0 = none
  std::vector<std::string> layers{"Default"};  // layer names by index
  NavSettings navigation;                      // the agent the navigation mesh is cut for
  bool checkpoint = false;                     // a night: its start writes the checkpoint
  bool endsStory = false;                      // the dawn: its start clears the checkpoint
};

class World {
 public:
  explicit World(Game& game);
  ~World();

  Game& game() const { return game_; }
  PhysicsWorld& physics() { return *physics_; }
  SceneNavigation& navigation() { return *navigation_; }
  SceneSettings& settings() { return settings_; }
  const SceneSettings& settings() const { return settings_; }

  Object& create(const std::string& name, Object* parent = nullptr);
  // Top-level objects in scene order (persistent ones first, in the order they became so).
  const std::vector<Object*>& roots() const { return roots_; }
  // Every object, depth first in scene order.
  std::vector<Object*> allObjects() const;
  Object* find(const std::string& path) const;  // "Player/Camera" from the roots
  int layerIndex(const std::string& name) const;

  // Colliders and movers are registered with the physics world when their object is built.
  void registerCollider(ColliderComponent& c);
  void registerMover(CharacterMoverComponent& m);
  // Hands the physics world the shapes whose objects (or ones above them) moved, appeared or
  // came back since the last call.
  void syncPhysicsTransforms();
  // An object's transform changed (it queues itself once until the next sync).
  void transformTouched(Object& o) { touched_.push_back(&o); }
  // A shape to look at in the next sync whether or not its object moves (switched back on).
  void queuePhysicsSync(int physicsId);
  // Places a mover's capsule where its object now stands (after a teleport).
  void syncMover(CharacterMoverComponent& m);
  // After the animators: where a pushing collider (`Collider.pushes`) has moved, every mover it
  // now overlaps is pushed out of it, so a swinging door's leaf never ends a frame inside the
  // player's capsule (nor, so, near his camera).
  void pushMovers();

  // The camera drawn and listened from: the first active Camera in scene order.
  Camera* activeCamera() const;

  // Scripts of active objects in scene order, rebuilt when the tree changes.
  struct ScriptEntry {
    Object* object;
    ScriptSlot* slot;
  };
  const std::vector<ScriptEntry>& scriptOrder();
  void markOrderDirty() {
    orderDirty_ = true;
    listenersDirty_ = true;
    hearingDirty_ = true;
  }
  // An object switched on or off: the orders are made again, the sound lists need not be
  // (their users ask each item whether it is active).
  void markActivityChanged() {
    orderDirty_ = true;
    listenersDirty_ = true;
  }
  // Non-zero: scripts run in an order shuffled with this seed instead of scene order.
  void setShuffleSeed(unsigned seed) {
    shuffleSeed_ = seed;
    orderDirty_ = true;
  }

  // The component behind a physics id (a collider or a mover), or null once it is gone.
  Component* physicsOwner(int id) const;
  Collider* physicsCollider(int id) const;
  // The object whose scripts hear of a physics id's trigger contacts through `hook` (a bit of
  // TriggerHooks): null where no script of the shape's object has that hook (every wall; most
  // volumes for staying), so the frame never visits it.
  // Bumped whenever the listeners may have changed.
  uint64_t listenersVersion() {
    if (listenersDirty_) rebuildListeners();
    return listenersVersion_;
  }
  Object* physicsListener(int id, unsigned hook) {
    if (listenersDirty_) rebuildListeners();
    if (static_cast<size_t>(id) >= physicsListeners_.size()) return nullptr;
    const Listener& l = physicsListeners_[id];
    return l.hooks & hook ? l.object : nullptr;
  }
  // Every animator of the scene in scene order (active or not), rebuilt with the script order.
  const std::vector<AnimatorComponent*>& animators();
  // What the sound of the scene is made from, in scene order, rebuilt with the script order:
  // the spoken-line labels, the sound areas, the sources that speak a line or step on a
  // surface, and the cameras.
  struct Hearing {
    std::vector<SpokenLineRole*> labels;
    std::vector<SoundAreaComponent*> areas;
    std::vector<SoundSourceComponent*> voices, steps;
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> floors;  // meshes whose material is a surface to walk on
    unsigned version = 0;               // new with every rebuild
  };
  const Hearing& hearing() {
    if (hearingDirty_) rebuildHearing();
    return hearing_;
  }

  // Engine-internal.
  void makePersistent(Object& o);
  void requestDestroy(Object& o);
  void flushDestroyed();
  void destroyAllButPersistent();
  void makeRoot(Object& o);
  void detachRoot(Object& o);
  void destroyNow(Object& o);

 private:
  Game& game_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<SceneNavigation> navigation_;
  SceneSettings settings_;
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<Object*> roots_;
  std::vector<Object*> destroyQueue_;
  std::vector<ScriptEntry> order_;
  std::vector<AnimatorComponent*> animators_;
  Hearing hearing_;
  bool hearingDirty_ = true;
  void rebuildHearing();
  std::vector<Collider*> physicsColliders_;  // the same components as physicsOwners_, as colliders
  void rebuildListeners();
  bool orderDirty_ = true;
  bool listenersDirty_ = true;
  uint64_t listenersVersion_ = 1;
  struct Listener {
    Object* object = nullptr;
    unsigned hooks = 0;  // every trigger hook of the object's scripts
  };
  std::vector<Listener> physicsListeners_;
  unsigned shuffleSeed_ = 0;
  std::vector<Component*> physicsOwners_;
  std::vector<ColliderComponent*> physicsShapes_;  // the colliders among them (null: a mover)
  std::vector<int> pushers_;                       // ids of solid colliders that push movers
  uint64_t pushedAt_ = 0;                          // the transform clock at the last push
  // When each shape was last given to the physics world (a transform-clock value), by id;
  // shapes whose objects have not moved since are left alone.
  struct Pose {
    uint64_t stamp = 0;
    bool valid = false;
  };
  std::vector<Pose> lastPose_;
  void track(int id, Component& owner, Collider* collider, ColliderComponent* shape);
  std::vector<Object*> touched_;    // objects moved since the last sync, each once
  std::vector<int> syncIds_;        // ids to look at in the next sync, each once
  std::vector<bool> syncQueued_;    // by id: in syncIds_
  std::vector<Object*> syncStack_;  // the sync's walk, kept from frame to frame
  std::vector<Object*> persistentRoots_;
};

}  // namespace dh::engine
