/*
 * Keeps an object's activity, transform and place in the tree consistent, and tells the world when
 * any of them changes. Transforms are stored relative to the parent, and world values are worked
 * out by climbing the parents on each call. A switch or a new parent takes the old activity first,
 * makes the change, moves the activity clock, then notifies the subtree, which is where scripts
 * get onLoad.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Game.h"
#include "engine/World.h"

namespace dh::engine {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Object::~Object() = default;

bool Object::computeActive() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyPending_) return false;
  return true;
}

void Object::setActive(bool active) {
  if (active == active_) return;
  // This read also fills the activity cache, so activityChanged() has to run before
  // notifyActiveChanged() asks again, or the old answer would come back and nobody would be told.
  bool before = activeInHierarchy();
  active_ = active;
  activityChanged();
  notifyActiveChanged(before);
}

void Object::notifyActiveChanged(bool before) {
  bool now = activeInHierarchy();
  // Switching on a child of an inactive parent ends here: its effective activity is false before
  // and after.
  if (now == before) return;
  // Walk the subtree: every object below changes with us unless it is inactive itself.
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // The starting object passes even when it is the one just switched off. A descendant with its
    // own flag off was inactive before and still is, so its whole branch is skipped.
    if (o != this && !o->active_) continue;
    for (auto& c : o->components_) c->onActiveChanged(now);
    if (now) {
      for (auto& slot : o->scripts_) world_->game().attachScript(*o, slot);
    }
    for (Object* child : o->children_) stack.push_back(child);
  }
  world_->markActivityChanged();
}

void Object::destroy() { world_->requestDestroy(*this); }

void Object::queueSync() {
  syncQueued_ = true;
  world_->transformTouched(*this);
}

void Object::componentAdded() { world_->markOrderDirty(); }

void Object::markPersistent() {
  // Only a top-level object can outlive its scene; a child is lifted to the top first.
  if (parent_) setParent(nullptr);
  persistent_ = true;
  world_->makePersistent(*this);
}

// A move stamps only the object itself, so the parents are searched too. If a move sets the clock
// to 8, stamp 7 answers true and stamp 8 false.
bool Object::movedSince(uint64_t stamp) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o->moved_ > stamp) return true;
  return false;
}

Quat Object::worldRotation() const {
  return parent_ ? parent_->worldRotation() * rotation_ : rotation_;
}

Vec3 Object::worldScale() const { return parent_ ? parent_->worldScale() * scale_ : scale_; }

glm::mat4 Object::worldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), position_) * glm::mat4_cast(rotation_) *
                    glm::scale(glm::mat4(1.0f), scale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Object::position() const {
  if (!parent_) return position_;
  return Vec3(parent_->worldMatrix() * Vec4(position_, 1.0f));
}

void Object::setPosition(Vec3 p) {
  touch();
  if (!parent_) {
    position_ = p;
    return;
  }
  // Undoes the parent's transform: under an unrotated parent at x = 10 with scale 2, world x = 14
  // is stored as 2.
  position_ = Vec3(glm::inverse(parent_->worldMatrix()) * Vec4(p, 1.0f));
}

Vec3 Object::right() const { return glm::normalize(worldRotation() * Vec3(1, 0, 0)); }
Vec3 Object::forward() const { return glm::normalize(worldRotation() * Vec3(0, 0, 1)); }

void Object::rotateLocal(Vec3 axis, float degrees) {
  // Multiplying on the right turns about the object's own axis; normalizing keeps rounding errors
  // from building up over many turns.
  rotation_ = glm::normalize(rotation_ * axisAngle(axis, degrees));
  touch();
}

// The local transform is kept, so the object's world placement may change with its parent.
void Object::setParent(Object* parent) {
  if (parent == parent_) return;
  bool before = activeInHierarchy();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    world_->detachRoot(*this);
  }
  parent_ = parent;
  activityChanged();
  touch();
  if (parent_)
    parent_->children_.push_back(this);
  else
    world_->makeRoot(*this);
  notifyActiveChanged(before);
  world_->markOrderDirty();
}

Object* Object::findChild(const std::string& name) const {
  for (Object* c : children_)
    if (c->name_ == name && !c->destroyPending_) return c;
  return nullptr;
}

Object* Object::findPath(const std::string& path) const {
  const Object* o = this;
  size_t start = 0;
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts and "." stay where they are, so "a//b" equals "a/b" and an empty path gives this
    // object. A missing child makes o null and ends the loop.
    if (!part.empty() && part != ".") o = o->findChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(o);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Script* Object::addScript(const std::string& className, std::unique_ptr<Script> script) {
  Script* raw = script.get();
  raw->attach(world_->game(), *this);
  scripts_.push_back({className, std::move(script)});
  scripts_.back().triggerHooks = world_->game().registry().triggerHooks(className, *raw);
  world_->markOrderDirty();
  return raw;
}

Script* Object::script(const std::string& className) const {
  for (auto& slot : scripts_)
    if (slot.className == className) return slot.script.get();
  return nullptr;
}

}  // namespace dh::engine
