// The character mover on the collision world: the solver's two questions answered with sweeps,
// rays and overlap tests against enabled solids.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletWorld.h"
#include "engine/physics/MoverSolver.h"

namespace dh::engine {

namespace {

// A contact normal with at least this much up (within 0.8 degrees of vertical) is taken as
// level ground without probing the surface under it.
constexpr float kLevel = 0.9999f;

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
      cb.best.surface = surfaceBelow(*cb.object, cb.best.point, axis, cb.best.normal);
    }
    return cb.best;
  }

  // The normal of `object`'s surface straight below a point just past `touched`, seen from the
  // capsule whose axis passes through `axis`; `fallback` if the probe finds no surface there.
  static Vec3 surfaceBelow(const btCollisionObject& object, Vec3 touched, Vec3 axis,
                           Vec3 fallback) {
    Vec3 out{touched.x - axis.x, 0.0f, touched.z - axis.z};
    float len = glm::length(out);
    Vec3 at = touched + (len > 1e-6f ? out * (mover::kSurfaceProbeNudge / len) : Vec3(0.0f));
    btVector3 from = toBt(at + Vec3(0, mover::kSurfaceProbeReach, 0));
    btVector3 to = toBt(at - Vec3(0, mover::kSurfaceProbeReach, 0));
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

Vec3 BulletWorld::moveMover(int moverId, Vec3 displacement) {
  Body* b = find(moverId);
  if (!b) return Vec3(0.0f);
  // A switched-off mover stays put, like every other part it plays in the world.
  if (b->kind != Kind::Mover || !b->enabled) return b->position;
  if (!std::isfinite(displacement.x + displacement.y + displacement.z)) return b->position;
  // The move, and so every sweep it makes, ends inside the world (see kWorldLimit).
  // Asked again from where it stands, with nothing changed since (a mover held against a wall,
  // or standing, whose gravity asks for the ground it is on), it gets the answer it got.
  const Vec3 from = b->position;
  Vec3 next;
  auto* recent = std::find_if(b->recent.begin(), b->recent.end(), [&](const Body::Move& m) {
    return m.world == state_ && same(m.from, from) && same(m.displacement, displacement);
  });
  if (recent != b->recent.end()) {
    next = recent->to;
  } else {
    Vec3 goal = glm::clamp(from + displacement, Vec3(-kWorldLimit), Vec3(kWorldLimit));
    Queries queries(*world_, *b);
    next = mover::solveMove(b->mover, from, goal - from, queries);
    next = glm::clamp(next, Vec3(-kWorldLimit), Vec3(kWorldLimit));
    b->recent[b->nextRecent] = {state_, from, displacement, next};
    b->nextRecent = (b->nextRecent + 1) % b->recent.size();
  }
  if (next != b->position && std::isfinite(next.x + next.y + next.z)) {
    b->position = next;
    place(*b);
  }
  return b->position;
}

Vec3 BulletWorld::freeMover(int moverId) {
  Body* b = find(moverId);
  if (!b) return Vec3(0.0f);
  if (b->kind != Kind::Mover || !b->enabled) return b->position;
  Queries queries(*world_, *b);
  Vec3 next = mover::freeFromOverlaps(b->mover, b->position, queries);
  next = glm::clamp(next, Vec3(-kWorldLimit), Vec3(kWorldLimit));
  if (next != b->position && std::isfinite(next.x + next.y + next.z)) {
    b->position = next;
    place(*b);
  }
  return b->position;
}

}  // namespace dh::engine
