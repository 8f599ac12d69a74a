/*
 * Keeps the scene's tree of objects and the lists worked out from it. `owned_` holds the memory;
 * roots, child lists, queues and the tables indexed by physics id hold plain pointers into it, so
 * whatever frees an object must also take it out of those. Transforms flow one way to physics,
 * from moved objects through a queue of ids to `setTransform`, except that `pushMovers` writes
 * freed bodies back. Destruction has two steps: a request switches the object off at once, and a
 * later flush frees its whole subtree.
 */
#include "engine/World.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <unordered_set>

#include "engine/Game.h"

namespace dh::engine {

World::World(Game& game)
    : game_(game),
      physics_(makeBulletWorld()),
      navigation_(std::make_unique<SceneNavigation>(*this)) {}

World::~World() {
  // Scripts may hold handles into other objects; drop every script before any object.
  for (auto& o : owned_) o->scripts_.clear();
}

// The new object goes last among its siblings or the roots, and that order is the scene order. Its
// address stays good while `owned_` grows, because the vector moves only the owning pointers.
Object& World::create(const std::string& name, Object* parent) {
  owned_.push_back(std::make_unique<Object>(*this, name));
  Object* o = owned_.back().get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
    Object::activityChanged();
  } else {
    roots_.push_back(o);
  }
  markOrderDirty();
  return *o;
}

// Depth first, parents before children and siblings in order, with inactive objects included. The
// stack hands out its last entry first, hence the reversed pushes: for roots A (children B, C) and
// D it starts as D, A; taking A pushes C, then B, and the result is A, B, C, D.
std::vector<Object*> World::allObjects() const {
  std::vector<Object*> out;
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// "/Hotel/Door" loses its leading slash, "Hotel" is matched against the roots and "Door" is left
// to `findPath`. Roots may share a name: when the rest is not found under one, the next is tried.
Object* World::find(const std::string& path) const {
  std::string p = path;
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  size_t slash = p.find('/');
  std::string first = p.substr(0, slash);
  for (Object* r : roots_) {
    if (r->name() != first || r->destroyPending()) continue;
    if (slash == std::string::npos) return r;
    if (Object* found = r->findPath(p.substr(slash + 1))) return found;
  }
  return nullptr;
}

// The first layer of that name, or -1 when there is none.
int World::layerIndex(const std::string& name) const {
  auto& l = settings_.layers;
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

// The centre goes through the whole world matrix, so a scaled or turned object carries its offset
// along. The rotation is returned without scale.
static void shapeTransform(const ColliderComponent& c, Vec3& pos, Quat& rot) {
  const Object& o = c.owner();
  rot = o.worldRotation();
  pos = Vec3(o.worldMatrix() * Vec4(c.center, 1.0f));
}

// World scale goes into the sizes here, once: later syncs hand over only position and rotation.
// The absolute value keeps a mirrored object's sizes positive.
void World::registerCollider(ColliderComponent& c) {
  Vec3 s = glm::abs(c.owner().worldScale());
  ShapeDesc d{c.shape};
  d.halfExtents = c.size * s * 0.5f;
  // With scale (1, 4, 2) and radius 0.5, `lateral` is 2: a sphere takes the largest axis and gets
  // radius 2, other shapes get 1, and height is multiplied by 4.
  float lateral = std::max(s.x, s.z);
  d.radius = c.shape == ShapeKind::Sphere ? c.radius * std::max(lateral, s.y) : c.radius * lateral;
  d.height = c.height * s.y;
  Vec3 pos;
  Quat rot;
  shapeTransform(c, pos, rot);
  c.physicsId = physics_->addShape(d, pos, rot, c.isTrigger, c.owner().layer());
  track(c.physicsId, c, &c, &c);
}

// The tables share one index and must grow together. A null `shape` marks a character mover; the
// sync and `pushMovers` tell the two kinds apart by it. The id must not be negative.
void World::track(int id, Component& owner, Collider* collider, ColliderComponent* shape) {
  if (static_cast<size_t>(id) >= physicsOwners_.size()) {
    physicsOwners_.resize(id + 1, nullptr);
    physicsColliders_.resize(id + 1, nullptr);
    physicsShapes_.resize(id + 1, nullptr);
    lastPose_.resize(id + 1);
    syncQueued_.resize(id + 1, false);
  }
  physicsOwners_[id] = &owner;
  physicsColliders_[id] = collider;
  physicsShapes_[id] = shape;
  lastPose_[id] = {};
  owner.owner().physicsIds_.push_back(id);
  // Works only after the resize above, since ids beyond `syncQueued_` are ignored.
  queuePhysicsSync(id);
  physics_->setEnabled(id, owner.owner().activeInHierarchy());
  if (shape && shape->pushes && !shape->isTrigger) pushers_.push_back(id);
  listenersDirty_ = true;
}

void World::registerMover(CharacterMoverComponent& m) {
  MoverShape s{m.radius, m.height, m.skin, m.stepOffset, m.slopeLimit};
  m.physicsId = physics_->addMover(s, m.owner().position(), m.owner().layer());
  track(m.physicsId, m, &m, nullptr);
}

// A mover stands upright whatever its object's rotation. Stamping the pose with the current clock
// lets the next sync skip it unless it moves again.
void World::syncMover(CharacterMoverComponent& m) {
  if (m.physicsId < 0) return;
  Vec3 pos = m.owner().position();
  physics_->setTransform(m.physicsId, pos, Quat(1, 0, 0, 0));
  lastPose_[m.physicsId] = {Object::transformClock(), true};
}

// The flag keeps an id in the list at most once, so callers may queue it freely.
void World::queuePhysicsSync(int id) {
  if (id < 0 || static_cast<size_t>(id) >= syncQueued_.size() || syncQueued_[id]) return;
  syncQueued_[id] = true;
  syncIds_.push_back(id);
}

void World::syncPhysicsTransforms() {
  // Only shapes at or below an object that moved can have moved; most of a hotel stands still.
  for (Object* o : touched_) {
    o->syncQueued_ = false;
    // When a parent and its child were both touched, the child is walked twice; its ids are still
    // queued once.
    syncStack_.assign(1, o);
    while (!syncStack_.empty()) {
      Object* at = syncStack_.back();
      syncStack_.pop_back();
      for (int id : at->physicsIds_) queuePhysicsSync(id);
      syncStack_.insert(syncStack_.end(), at->children_.begin(), at->children_.end());
    }
  }
  touched_.clear();
  // In id order, as the shapes were always handed over: the broadphase's tree takes its shape
  // from the order of the updates.
  std::sort(syncIds_.begin(), syncIds_.end());
  for (int id : syncIds_) {
    // Cleared before the checks below, so that a skipped id can be queued again.
    syncQueued_[id] = false;
    Component* c = physicsOwners_[id];
    // A shape switched off is looked at again when it comes back (see onActiveChanged).
    if (!c || !c->owner().activeInHierarchy()) continue;
    Pose& seen = lastPose_[id];
    // Queued is not yet moved: `pushMovers` or `syncMover` may already have placed this one.
    if (seen.valid && !c->owner().movedSince(seen.stamp)) continue;
    Vec3 pos;
    Quat rot{1, 0, 0, 0};
    if (ColliderComponent* col = physicsShapes_[id])
      shapeTransform(*col, pos, rot);
    else
      pos = c->owner().position();
    seen = {Object::transformClock(), true};
    physics_->setTransform(id, pos, rot);
  }
  syncIds_.clear();
}

// Works in two passes: every pushing shape that moved is placed first, then each active mover is
// freed from where the shapes now stand.
void World::pushMovers() {
  if (pushers_.empty()) return;
  if (lastPose_.size() < physicsOwners_.size()) lastPose_.resize(physicsOwners_.size());
  // Since the last look, by whoever moved it: an animator this frame, or a script or a teleport
  // before the physics phase, which placed it there without asking who stood in the way.
  const uint64_t since = pushedAt_;
  pushedAt_ = Object::transformClock();
  bool moved = false;
  for (int id : pushers_) {
    ColliderComponent* c = physicsShapes_[id];
    if (!c || !c->owner().activeInHierarchy() || !c->owner().movedSince(since)) continue;
    Vec3 pos;
    Quat rot;
    shapeTransform(*c, pos, rot);
    lastPose_[id] = {Object::transformClock(), true};
    physics_->setTransform(id, pos, rot);
    moved = true;
  }
  // Nothing that pushes has moved: nobody can have been walked into (the common frame).
  if (!moved) return;
  for (size_t id = 0; id < physicsOwners_.size(); ++id) {
    if (physicsShapes_[id] || !physicsOwners_[id]) continue;
    // The cast holds because only `registerMover` tracks an owner without a shape.
    auto* m = static_cast<CharacterMoverComponent*>(physicsOwners_[id]);
    Object& body = m->owner();
    if (!body.activeInHierarchy()) continue;
    // Placed by hand since its last move (a teleport): the capsule is where the body stands.
    syncMover(*m);
    const Vec3 freed = physics_->freeMover(static_cast<int>(id));
    // An unchanged answer skips the write, which would count as a move of the body.
    if (freed == body.position()) continue;
    body.setPosition(freed);
    lastPose_[id] = {Object::transformClock(), true};
  }
  // A freed body may carry a pushing shape along; the later stamp keeps that from counting as a
  // push next time.
  pushedAt_ = Object::transformClock();
}

Component* World::physicsOwner(int id) const {
  return id >= 0 && static_cast<size_t>(id) < physicsOwners_.size() ? physicsOwners_[id] : nullptr;
}

Collider* World::physicsCollider(int id) const {
  return id >= 0 && static_cast<size_t>(id) < physicsColliders_.size() ? physicsColliders_[id]
                                                                       : nullptr;
}

// Merges the hooks of all scripts on an object into one mask for each physics id. Ids without an
// owner keep an empty entry.
void World::rebuildListeners() {
  physicsListeners_.assign(physicsOwners_.size(), {});
  for (size_t id = 0; id < physicsOwners_.size(); ++id) {
    Component* c = physicsOwners_[id];
    if (!c) continue;
    Listener& l = physicsListeners_[id];
    l.object = &c->owner();
    for (auto& slot : c->owner().scripts_) l.hooks |= slot.triggerHooks;
  }
  listenersDirty_ = false;
  ++listenersVersion_;
}

const std::vector<AnimatorComponent*>& World::animators() {
  // Refills `animators_` too when the order is dirty, so it must run before the return.
  scriptOrder();
  return animators_;
}

Camera* World::activeCamera() const {
  for (Object* o : allObjects())
    if (o->activeInHierarchy())
      if (auto* cam = o->component<Camera>()) return cam;
  return nullptr;
}

// Entries point at slots inside the objects' own script lists, so a change to such a list must
// mark the order dirty before this is read again. A rebuild refills the same vector, so don't hold
// an iterator across one.
const std::vector<World::ScriptEntry>& World::scriptOrder() {
  if (orderDirty_) {
    order_.clear();
    animators_.clear();
    for (Object* o : allObjects()) {
      for (auto& slot : o->scripts_) order_.push_back({o, &slot});
      for (auto& c : o->components_)
        if (auto* a = dynamic_cast<AnimatorComponent*>(c.get())) animators_.push_back(a);
    }
    // Seed 0 keeps scene order. Otherwise the script count is added, so seed 7 with 40 scripts
    // always starts the generator at 47 and a run can be repeated. Animators are not shuffled.
    if (shuffleSeed_) {
      // Scripts must not depend on their order within a phase; tests check that by shuffling.
      std::mt19937 rng(shuffleSeed_ + static_cast<unsigned>(order_.size()));
      std::shuffle(order_.begin(), order_.end(), rng);
    }
    orderDirty_ = false;
  }
  return order_;
}

void World::rebuildHearing() {
  // Carried over the reset: `SoundScene` files floors and areas again only when this number
  // differs from the one it saw.
  const unsigned version = hearing_.version + 1;
  hearing_ = {};
  hearing_.version = version;
  // By the type's name: cheaper than five casts for every component of the scene. (Names, not
  // their addresses: a literal is not the same object in every build.)
  for (Object* o : allObjects())
    for (auto& c : o->components_) {
      Component* p = c.get();
      const char* type = p->typeName();
      if (std::strcmp(type, SpokenLineRole::kType) == 0) {
        hearing_.labels.push_back(static_cast<SpokenLineRole*>(p));
      } else if (std::strcmp(type, SoundAreaComponent::kType) == 0) {
        hearing_.areas.push_back(static_cast<SoundAreaComponent*>(p));
      } else if (std::strcmp(type, Camera::kType) == 0) {
        hearing_.cameras.push_back(static_cast<Camera*>(p));
      } else if (std::strcmp(type, MeshRenderer::kType) == 0) {
        auto* m = static_cast<MeshRenderer*>(p);
        // Surface 0 means the material names none, so such a mesh is no floor.
        if (SoundAreaComponent::surfaceOfMaterial(m->material)) hearing_.floors.push_back(m);
      } else if (std::strcmp(type, SoundSourceComponent::kType) == 0) {
        auto* s = static_cast<SoundSourceComponent*>(p);
        // One source may land in both lists.
        if (!s->line.empty()) hearing_.voices.push_back(s);
        if (s->steps) hearing_.steps.push_back(s);
      }
    }
  hearingDirty_ = false;
}

void World::makeRoot(Object& o) {
  if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}

void World::detachRoot(Object& o) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

// Only lists the object; `destroyAllButPersistent` decides who stays by the `persistent_` flag.
void World::makePersistent(Object& o) {
  if (std::find(persistentRoots_.begin(), persistentRoots_.end(), &o) == persistentRoots_.end())
    persistentRoots_.push_back(&o);
}

void World::requestDestroy(Object& o) {
  if (o.destroyPending_) return;
  // Read before the flag is set, because a pending object no longer counts as active.
  bool wasActive = o.activeInHierarchy();
  o.destroyPending_ = true;
  Object::activityChanged();
  // It leaves the game at once as far as activity goes; memory goes at the end of the frame.
  if (wasActive) o.notifyActiveChanged(true);
  destroyQueue_.push_back(&o);
}

void World::destroyNow(Object& root) {
  // Collect the subtree, forget its scripts' calls and physics, then free it.
  std::vector<Object*> doomed;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    doomed.push_back(o);
    for (Object* c : o->children_) stack.push_back(c);
  }
  std::vector<Script*> scripts;
  for (Object* o : doomed) {
    for (auto& slot : o->scripts_) scripts.push_back(slot.script.get());
    for (auto& c : o->components_) {
      int id = -1;
      if (auto* col = dynamic_cast<ColliderComponent*>(c.get())) id = col->physicsId;
      if (auto* m = dynamic_cast<CharacterMoverComponent*>(c.get())) id = m->physicsId;
      if (id >= 0) {
        game_.dropContacts(id);
        physics_->remove(id);
        physicsOwners_[id] = nullptr;
        physicsColliders_[id] = nullptr;
        physicsShapes_[id] = nullptr;
        pushers_.erase(std::remove(pushers_.begin(), pushers_.end(), id), pushers_.end());
      }
    }
  }
  // Must come before the scripts are freed: the scheduler holds plain pointers to them.
  game_.forgetScripts(scripts);
  // Only the top of the subtree needs unlinking; the links below it go with their objects.
  if (root.parent_) {
    auto& sib = root.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
  } else {
    detachRoot(root);
  }
  persistentRoots_.erase(std::remove(persistentRoots_.begin(), persistentRoots_.end(), &root),
                         persistentRoots_.end());
  // All scripts go before any object's memory, since one may reach into another doomed object as
  // it is torn down.
  for (Object* o : doomed) o->scripts_.clear();
  // Weak handles expire here, before the memory goes.
  for (Object* o : doomed) o->life_.reset();
  std::unordered_set<Object*> gone(doomed.begin(), doomed.end());
  // The next sync would otherwise walk freed objects.
  touched_.erase(std::remove_if(touched_.begin(), touched_.end(),
                                [&](Object* o) { return gone.count(o) > 0; }),
                 touched_.end());
  owned_.erase(
      std::remove_if(owned_.begin(), owned_.end(),
                     [&](const std::unique_ptr<Object>& p) { return gone.count(p.get()); }),
      owned_.end());
  markOrderDirty();
}

void World::flushDestroyed() {
  // Tearing down objects may request more destruction; those land in the emptied queue and are
  // handled in this same call.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Object* o : queue) {
      // A child whose parent went first is already gone.
      bool alive = std::any_of(owned_.begin(), owned_.end(),
                               [&](const std::unique_ptr<Object>& p) { return p.get() == o; });
      if (alive) destroyNow(*o);
    }
  }
}

void World::destroyAllButPersistent() {
  // Collected first, because `destroyNow` edits `roots_`.
  std::vector<Object*> doomed;
  for (Object* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (Object* r : doomed) destroyNow(*r);
  // Drops requests for objects just freed; one for a surviving object stays queued.
  destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                     [&](Object* o) {
                                       return std::none_of(owned_.begin(), owned_.end(),
                                                           [&](const std::unique_ptr<Object>& p) {
                                                             return p.get() == o;
                                                           });
                                     }),
                      destroyQueue_.end());
  // Persistent objects keep scene order ahead of the new scene.
  std::vector<Object*> ordered;
  // With `persistentRoots_` Q, P and `roots_` P, Q, R the result is Q, P, R: persistent ones in
  // the order they were listed, then the rest as they stood. Listed objects that are not roots now
  // are left out.
  for (Object* p : persistentRoots_)
    if (std::find(roots_.begin(), roots_.end(), p) != roots_.end()) ordered.push_back(p);
  for (Object* r : roots_)
    if (std::find(ordered.begin(), ordered.end(), r) == ordered.end()) ordered.push_back(r);
  roots_ = ordered;
  markOrderDirty();
}

}  // namespace dh::engine
