// Scene objects: hierarchy, transform, activity, the components and scripts they carry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Components.h"
#include "core/Ref.h"
#include "core/Script.h"
#include "core/ScriptRegistry.h"

namespace dh::engine {

class World;
class Object;
class FieldVisitor;

// Base of the engine's built-in components (colliders, lights, animators, UI, ...).
class Component {
 public:
  virtual ~Component() = default;
  Object& owner() const { return *owner_; }
  // The scene-file type name ("Collider", "Light", ...).
  virtual const char* typeName() const = 0;
  // Lists the fields a scene file may set (none by default).
  virtual void describe(FieldVisitor&) {}
  // Called once the whole scene is built and wired, before the first frame.
  virtual void onSceneReady() {}
  virtual void onActiveChanged(bool /*activeInHierarchy*/) {}

 private:
  friend class Object;
  Object* owner_ = nullptr;
};

struct ScriptSlot {
  std::string className;
  std::unique_ptr<Script> script;
  bool loaded = false;                       // onLoad has run
  bool started = false;                      // start has run
  unsigned triggerHooks = kAllTriggerHooks;  // the trigger hooks its class has
};

class Object final : public SceneObject {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  // SceneObject
  const std::string& name() const override { return name_; }
  const std::string& tag() const override { return tag_; }
  int layer() const override { return layer_; }
  bool activeSelf() const override { return active_; }
  bool activeInHierarchy() const override {
    if (activitySeen_ != activityClock_) {
      activeCached_ = computeActive();
      activitySeen_ = activityClock_;
    }
    return activeCached_;
  }
  void setActive(bool active) override;
  void destroy() override;
  void markPersistent() override;
  SceneObject* parent() const override { return parent_; }
  Vec3 localPosition() const override { return position_; }
  // Writing the value an object already has is no move: an animator that holds a door open
  // writes its rotation every frame, and the physics world must not hear of it each time.
  void setLocalPosition(Vec3 p) override {
    if (p == position_) return;
    position_ = p;
    touch();
  }
  Quat localRotation() const override { return rotation_; }
  void setLocalRotation(const Quat& q) override {
    if (q == rotation_) return;
    rotation_ = q;
    touch();
  }
  Vec3 position() const override;
  void setPosition(Vec3 p) override;
  Vec3 right() const override;
  Vec3 forward() const override;
  void rotateLocal(Vec3 axis, float degrees) override;

  // Engine side.
  World& world() const { return *world_; }
  void setName(std::string n) { name_ = std::move(n); }
  void setTag(std::string t) { tag_ = std::move(t); }
  void setLayer(int l) { layer_ = l; }
  void setActiveSilently(bool a) {
    active_ = a;
    ++activityClock_;
  }
  Vec3 localScale() const { return scale_; }
  void setLocalScale(Vec3 s) {
    if (s == scale_) return;
    scale_ = s;
    touch();
  }
  Quat worldRotation() const;
  // Has this object or one above it moved since `stamp` (a value of transformClock())?
  bool movedSince(uint64_t stamp) const;
  static uint64_t transformClock() { return clock_; }
  Vec3 worldScale() const;
  glm::mat4 worldMatrix() const;

  Object* parentObject() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void setParent(Object* parent);
  Object* findChild(const std::string& name) const;
  // "a/b/c" below this object.
  Object* findPath(const std::string& path) const;
  std::string path() const;

  bool persistent() const { return persistent_; }
  bool destroyPending() const { return destroyPending_; }
  const LifeToken& life() const { return life_; }

  template <class T>
  T* addComponent(std::unique_ptr<T> c) {
    T* raw = c.get();
    c->owner_ = this;
    components_.push_back(std::move(c));
    componentAdded();
    return raw;
  }
  template <class T>
  T* component() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  std::vector<ScriptSlot>& scripts() { return scripts_; }
  Script* addScript(const std::string& className, std::unique_ptr<Script> script);
  Script* script(const std::string& className) const;

  template <class T>
  Ref<T> ref(T* target) const {
    return Ref<T>(target, life_);
  }

  // Bumped whenever any object anywhere is switched on or off (or goes).
  static uint64_t activityVersion() { return activityClock_; }

 private:
  friend class World;
  void notifyActiveChanged(bool before);
  bool computeActive() const;
  static void activityChanged() { ++activityClock_; }
  void componentAdded();
  void touch() {
    moved_ = ++clock_;
    if (!syncQueued_) queueSync();
  }
  // Tells the world that the shapes at and below this object may have to follow it.
  void queueSync();
  static inline uint64_t clock_ = 0;  // counts transform changes, process-wide
  uint64_t moved_ = 0;
  bool syncQueued_ = false;      // in the world's list of objects moved since its last sync
  std::vector<int> physicsIds_;  // the colliders and movers on this object, by physics id
  // Activity is asked for hundreds of times a frame and changes a few times a scene: the answer
  // is kept until anything's activity, parent or destruction changes (this clock moves).
  static inline uint64_t activityClock_ = 1;
  mutable uint64_t activitySeen_ = 0;
  mutable bool activeCached_ = false;

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool persistent_ = false;
  bool destroyPending_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 position_{0, 0, 0};
  Quat rotation_{1, 0, 0, 0};
  Vec3 scale_{1, 1, 1};
  LifeToken life_ = std::make_shared<Lifetime>();
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<ScriptSlot> scripts_;
};

}  // namespace dh::engine
