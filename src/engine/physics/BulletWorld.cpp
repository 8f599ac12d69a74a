#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/Builtins.h"
#include "engine/physics/MoverSolver.h"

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

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, kMinShapeSize));
    case ShapeKind::Capsule: {
      // The library's capsule height is its straight part only; ours includes both caps.
      float radius = std::max(d.radius, kMinShapeSize);
      return std::make_unique<btCapsuleShape>(radius, std::max(d.height - 2.0f * radius, 0.0f));
    }
    case ShapeKind::Box:
    default: {
      auto box = std::make_unique<btBoxShape>(toBt(glm::max(d.halfExtents, Vec3(kMinShapeSize))));
      box->setMargin(kBoxMargin);
      return box;
    }
  }
}

// A contact normal with at least this much up (within 0.8 degrees of vertical) is taken as
// level ground without probing the surface under it.
constexpr float kLevel = 0.9999f;

int layerBit(int layer) { return static_cast<int>(1u << std::clamp(layer, 0, 31)); }

// The mover's view of the world: sweeps and overlaps against enabled solids only, so neither it
// nor any other mover or trigger ever blocks it.
class Queries final : public mover::MoverQueries {
 public:
  Queries(btCollisionWorld& world, BulletWorld::Body& mover) : world_(world), mover_(mover) {}

  mover::SweepHit sweep(Vec3 from, Vec3 to) override {
    struct Callback final : btCollisionWorld::ConvexResultCallback {
      btVector3 heading;
      mover::SweepHit best;
      const btCollisionObject* object = nullptr;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BulletWorld::bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return b && b->kind == BulletWorld::Kind::Solid;
      }
      btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        btVector3 n =
            inWorld ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() <= SIMD_EPSILON) return m_closestHitFraction;
        n.normalize();
        if (n.dot(heading) > -mover::kGrazingCos) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        // The hit point is in world space for convex sweeps.
        best = {true, r.m_hitFraction, toVec(r.m_hitPointLocal), toVec(n), toVec(n)};
        object = r.m_hitCollisionObject;
        return r.m_hitFraction;
      }
    };
    Callback cb;
    cb.heading = toBt(glm::normalize(to - from));
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(to));
    // No allowed penetration: the sweep must stop before contact, never inside.
    world_.convexSweepTest(mover_.sweepShape.get(), a, b, cb, 0.0f);
    // A push straight up comes from under the capsule's lowest point: level ground, whatever
    // the probe would say, so the probe is spared for the common case of standing.
    if (cb.best.hit && cb.best.normal.y > 0.0f && cb.best.normal.y < kLevel) {
      Vec3 axis = from + (to - from) * cb.best.fraction;
      cb.best.ground = ground(*cb.object, cb.best.point, axis, cb.best.normal);
    }
    return cb.best;
  }

  // The normal of `object`'s surface straight below a point just past `touched`, seen from the
  // capsule whose axis passes through `axis`; `fallback` if the probe finds no surface there.
  static Vec3 ground(const btCollisionObject& object, Vec3 touched, Vec3 axis, Vec3 fallback) {
    Vec3 out{touched.x - axis.x, 0.0f, touched.z - axis.z};
    float len = glm::length(out);
    Vec3 at = touched + (len > 1e-6f ? out * (mover::kGroundProbeNudge / len) : Vec3(0.0f));
    btVector3 from = toBt(at + Vec3(0, mover::kGroundProbeReach, 0));
    btVector3 to = toBt(at - Vec3(0, mover::kGroundProbeReach, 0));
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&object),
                                    object.getCollisionShape(), object.getWorldTransform(), ray);
    // A probe that starts inside the shape (a near-vertical face) reports at once: no answer.
    if (!ray.hasHit() || ray.m_closestHitFraction <= 0.0f) return fallback;
    btVector3 n = ray.m_hitNormalWorld;
    if (n.length2() <= SIMD_EPSILON) return fallback;
    return toVec(n.normalized());
  }

  mover::Overlap deepestOverlap(Vec3 at, float minDepth) override {
    struct Callback final : btCollisionWorld::ContactResultCallback {
      const btCollisionObject* self;
      mover::Overlap deepest;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BulletWorld::bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return b && b->kind == BulletWorld::Kind::Solid;
      }
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= deepest.depth) return 0;
        // The normal points from the second object towards the first.
        btVector3 n = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        if (n.length2() <= SIMD_EPSILON) return 0;
        deepest = {depth, toVec(n.normalized())};
        return 0;
      }
    };
    btCollisionObject probe;
    probe.setCollisionShape(mover_.shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(at)));
    // Almost every move starts clear: ask the cheap yes-or-no first, and work out depths and
    // directions only when something is in the way.
    bool stuck = false;
    forEachNear(world_, probe, [&](const btCollisionObject& o) {
      const BulletWorld::Body* b = BulletWorld::bodyOf(&o);
      stuck = stuck || (b && b->kind == BulletWorld::Kind::Solid && within(probe, o, -minDepth));
    });
    if (!stuck) return {};
    Callback cb;
    cb.self = &probe;
    world_.contactTest(&probe, cb);
    return cb.deepest;
  }

 private:
  btCollisionWorld& world_;
  BulletWorld::Body& mover_;
};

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
  b.id = static_cast<int>(bodies_.size());
  b.layer = std::clamp(layer, 0, 31);
  b.position = finite(position) ? position : Vec3(0.0f);
  b.rotation = b.kind == Kind::Mover ? Quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation;
  b.object.setCollisionShape(b.shape.get());
  b.object.setUserPointer(&b);
  b.object.setUserIndex(b.id);
  b.object.setWorldTransform(btTransform(toBt(b.rotation), toBt(b.position)));
  bodies_.push_back(std::move(body));
  ++addedSinceBalance_;
  world_->addCollisionObject(&b.object, layerBit(b.layer), btBroadphaseProxy::AllFilter);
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
  b->mover.radius = std::max(shape.radius, kMinShapeSize);
  b->mover.skin = std::max(shape.skin, 0.0f);
  b->mover.stepOffset = std::max(shape.stepOffset, 0.0f);
  float straight = std::max(shape.height - 2.0f * b->mover.radius, 0.0f);
  b->shape = std::make_unique<btCapsuleShape>(b->mover.radius, straight);
  b->sweepShape = std::make_unique<btCapsuleShape>(b->mover.radius + b->mover.skin, straight);
  return add(std::move(b), position, Quat(1.0f, 0.0f, 0.0f, 0.0f), layer).id;
}

void BulletWorld::place(Body& b) {
  b.object.setWorldTransform(btTransform(toBt(b.rotation), toBt(b.position)));
  if (b.enabled) world_->updateSingleAabb(&b.object);
  markStale(b);
}

void BulletWorld::setTransform(int id, Vec3 position, const Quat& rotation) {
  Body* b = find(id);
  if (!b || !finite(position)) return;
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
  dropContacts(*b);
  bodies_[id].reset();
}

Vec3 BulletWorld::moveMover(int moverId, Vec3 displacement) {
  Body* b = find(moverId);
  if (!b) return Vec3(0.0f);
  // A switched-off mover stays put, like every other part it plays in the world.
  if (b->kind != Kind::Mover || !b->enabled) return b->position;
  Queries queries(*world_, *b);
  Vec3 next = mover::solveMove(b->mover, b->position, displacement, queries);
  if (next != b->position) {
    b->position = next;
    place(*b);
  }
  return b->position;
}

}  // namespace dh::engine
