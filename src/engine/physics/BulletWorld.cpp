#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Builtins.h"

namespace dh::engine {

namespace {

// No shape is made smaller than this (a tenth of a millimetre). A collider scaled to zero in a
// scene file would otherwise give the library a degenerate shape, whose distance routine can
// return nonsense normals.
constexpr float kMinShapeSize = 1e-4f;

// Boxes keep sharp edges (no collision margin), so a trigger volume's corner is exactly where
// the scene puts it. The library's default rounds box edges by 4 cm and, worse, collapses boxes
// thinner than 8 cm. Spheres and capsules carry their radius as margin, which is all the
// distance routine needs to stay robust against a sharp box.
constexpr float kBoxMargin = 0.0f;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Sizes and positions the library is handed stay inside the world (see kWorldLimit): its
// broadphase tree corrupts the heap on shapes near the float range. Scene files are refused
// before this; these catch what scripts and scale changes bring at run time.
float shapeSize(float v) { return v >= kMinShapeSize ? std::min(v, kWorldLimit) : kMinShapeSize; }
Vec3 shapeSize(Vec3 v) { return {shapeSize(v.x), shapeSize(v.y), shapeSize(v.z)}; }
Vec3 intoWorld(Vec3 p) { return glm::clamp(p, Vec3(-kWorldLimit), Vec3(kWorldLimit)); }

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(shapeSize(d.radius));
    case ShapeKind::Capsule: {
      // The library's capsule height is its straight part only; ours includes both caps.
      float radius = shapeSize(d.radius);
      return std::make_unique<btCapsuleShape>(radius,
                                              std::max(shapeSize(d.height) - 2.0f * radius, 0.0f));
    }
    case ShapeKind::Box:
    default: {
      auto box = std::make_unique<btBoxShape>(toBt(shapeSize(d.halfExtents)));
      box->setMargin(kBoxMargin);
      return box;
    }
  }
}

int layerBit(int layer) { return static_cast<int>(1u << std::clamp(layer, 0, 31)); }

}  // namespace

btQuaternion toBt(const Quat& q) {
  float len = glm::length(glm::vec4(q.x, q.y, q.z, q.w));
  if (!(len > 0.0f) || !std::isfinite(len)) return btQuaternion::getIdentity();
  return btQuaternion(q.x / len, q.y / len, q.z / len, q.w / len);
}

std::unique_ptr<PhysicsWorld> makeBulletWorld() { return std::make_unique<BulletWorld>(); }

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      // Trigger contacts are found per moving shape (see overlaps), never from the broadphase's
      // pair list, so it keeps none: with a thousand volumes in a hotel that list would hold
      // every volume that merely lies near a wall, updated for nothing each frame.
      pairCache_(std::make_unique<btNullPairCache>()),
      broadphase_(std::make_unique<btDbvtBroadphase>(pairCache_.get())),
      world_(
          std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
  // Bounds are refreshed when a shape moves; a world-wide refresh each query would cost a pass
  // over every shape for the few that move.
  world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
  for (auto& b : bodies_)
    if (b && b->enabled) world_->removeCollisionObject(&b->object);
}

BulletWorld::Body* BulletWorld::find(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= bodies_.size()) return nullptr;
  return bodies_[id].get();
}

BulletWorld::Body& BulletWorld::add(std::unique_ptr<Body> body, Vec3 position, const Quat& rotation,
                                    int layer) {
  Body& b = *body;
  if (freeIds_.empty()) {
    b.id = static_cast<int>(bodies_.size());
    bodies_.push_back(std::move(body));
  } else {
    std::pop_heap(freeIds_.begin(), freeIds_.end(), std::greater<>());
    b.id = freeIds_.back();
    freeIds_.pop_back();
    bodies_[b.id] = std::move(body);
  }
  b.layer = std::clamp(layer, 0, 31);
  b.position = finite(position) ? intoWorld(position) : Vec3(0.0f);
  b.rotation = b.kind == Kind::Mover ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation;
  b.object.setCollisionShape(b.shape.get());
  b.object.setUserPointer(&b);
  b.object.setUserIndex(b.id);
  b.object.setWorldTransform(btTransform(toBt(b.rotation), toBt(b.position)));
  ++addedSinceBalance_;
  world_->addCollisionObject(&b.object, layerBit(b.layer), btBroadphaseProxy::AllFilter);
  changed();
  markStale(b);
  return b;
}

int BulletWorld::addShape(const ShapeDesc& shape, Vec3 position, const Quat& rotation,
                          bool isTrigger, int layer) {
  auto b = std::make_unique<Body>();
  b->kind = isTrigger ? Kind::Trigger : Kind::Solid;
  b->shape = makeShape(shape);
  return add(std::move(b), position, rotation, layer).id;
}

int BulletWorld::addMover(const MoverShape& shape, Vec3 position, int layer) {
  auto b = std::make_unique<Body>();
  b->kind = Kind::Mover;
  b->mover = shape;
  b->mover.radius = shapeSize(shape.radius);
  b->mover.skin = shape.skin > 0.0f ? std::min(shape.skin, kWorldLimit) : 0.0f;
  b->mover.stepOffset = shape.stepOffset > 0.0f ? std::min(shape.stepOffset, kWorldLimit) : 0.0f;
  b->mover.height = shapeSize(shape.height);
  float straight = std::max(b->mover.height - 2.0f * b->mover.radius, 0.0f);
  b->shape = std::make_unique<btCapsuleShape>(b->mover.radius, straight);
  b->sweepShape = std::make_unique<btCapsuleShape>(b->mover.radius + b->mover.skin, straight);
  return add(std::move(b), position, Quat(1.0f, 0.0f, 0.0f, 0.0f), layer).id;
}

void BulletWorld::place(Body& b) {
  b.object.setWorldTransform(btTransform(toBt(b.rotation), toBt(b.position)));
  if (b.enabled) world_->updateSingleAabb(&b.object);
  changed();
  markStale(b);
}

void BulletWorld::setTransform(int id, Vec3 position, const Quat& rotation) {
  Body* b = find(id);
  if (!b || !finite(position)) return;
  position = intoWorld(position);
  Quat r = b->kind == Kind::Mover ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation;
  // The frame loop hands every collider its transform each frame; only real moves may cost.
  if (position == b->position && r == b->rotation) return;
  b->position = position;
  b->rotation = r;
  place(*b);
}

void BulletWorld::setEnabled(int id, bool enabled) {
  Body* b = find(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  changed();
  if (enabled) {
    world_->addCollisionObject(&b->object, layerBit(b->layer), btBroadphaseProxy::AllFilter);
    markStale(*b);
  } else {
    world_->removeCollisionObject(&b->object);
    dropContacts(*b);
  }
}

void BulletWorld::remove(int id) {
  Body* b = find(id);
  if (!b) return;
  if (b->enabled) world_->removeCollisionObject(&b->object);
  changed();
  dropContacts(*b);
  bodies_[id].reset();
  freeIds_.push_back(id);
  std::push_heap(freeIds_.begin(), freeIds_.end(), std::greater<>());
}

}  // namespace dh::engine
