// Trigger contacts and the ground probe.
//
// Contacts are kept per body and recomputed only for bodies that moved, appeared or came back
// since the last query: a pair stays true while neither side moves, so the thousand volumes and
// walls of a night scene cost nothing while only the player walks. Each recomputation is one
// contact test of that body against the broadphase, counting a pair only at distance <= 0.
#include <algorithm>
#include <cmath>

#include "engine/physics/BulletWorld.h"

namespace dh::engine {

namespace {

// A probe of radius zero becomes a sphere this small (a tenth of a millimetre): the library
// needs some volume to report an overlap at all.
constexpr float kMinProbeRadius = 1e-4f;

using Kind = BulletWorld::Kind;

// Triggers pair with solids and movers, never with each other, and solids never with solids.
bool pairs(Kind a, Kind b) { return (a == Kind::Trigger) != (b == Kind::Trigger); }

void insertSorted(std::vector<int>& v, int x) {
  auto it = std::lower_bound(v.begin(), v.end(), x);
  if (it == v.end() || *it != x) v.insert(it, x);
}

void eraseSorted(std::vector<int>& v, int x) {
  auto it = std::lower_bound(v.begin(), v.end(), x);
  if (it != v.end() && *it == x) v.erase(it);
}

}  // namespace

void BulletWorld::markStale(Body& b) {
  if (b.stale || !b.enabled) return;
  b.stale = true;
  staleIds_.push_back(b.id);
}

void BulletWorld::dropContacts(Body& b) {
  for (int other : b.partners) {
    if (Body* o = find(other)) eraseSorted(o->partners, b.id);
    auto key = b.kind == Kind::Trigger ? std::pair(other, b.id) : std::pair(b.id, other);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
    if (it != contacts_.end() && *it == key) contacts_.erase(it);
  }
  b.partners.clear();
}

void BulletWorld::refreshContacts(Body& b) {
  struct Callback final : btCollisionWorld::ContactResultCallback {
    Kind kind;
    std::vector<int> touching;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return o && pairs(kind, o->kind);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
      if (!(cp.getDistance() <= 0.0f)) return 0;
      // Whichever side is not the body asked about; the library may hand them either way round.
      const Body* first = bodyOf(a->getCollisionObject());
      const Body* second = bodyOf(b->getCollisionObject());
      const Body* other = pairs(kind, first->kind) ? first : second;
      touching.push_back(other->id);
      return 0;
    }
  };
  Callback cb;
  cb.kind = b.kind;
  world_->contactTest(&b.object, cb);
  std::sort(cb.touching.begin(), cb.touching.end());
  cb.touching.erase(std::unique(cb.touching.begin(), cb.touching.end()), cb.touching.end());
  if (cb.touching == b.partners) return;
  dropContacts(b);
  for (int other : cb.touching) {
    Body* o = find(other);
    if (!o) continue;
    insertSorted(o->partners, b.id);
    b.partners.push_back(other);
    auto key = b.kind == Kind::Trigger ? std::pair(other, b.id) : std::pair(b.id, other);
    contacts_.insert(std::lower_bound(contacts_.begin(), contacts_.end(), key), key);
  }
}

void BulletWorld::overlaps(std::vector<std::pair<int, int>>& out) {
  for (int id : staleIds_) {
    Body* b = find(id);
    if (!b || !b->stale) continue;
    b->stale = false;
    if (b->enabled) refreshContacts(*b);
  }
  staleIds_.clear();
  out = contacts_;
}

bool BulletWorld::checkSphere(Vec3 centre, float radius, unsigned layerMask) const {
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) ||
      !std::isfinite(radius))
    return false;
  struct Callback final : btCollisionWorld::ContactResultCallback {
    unsigned mask = 0;
    bool found = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (found) return false;  // one overlap answers the question; skip the rest
      auto* o = bodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      return o && o->kind == Kind::Solid &&
             (static_cast<unsigned>(proxy->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      if (cp.getDistance() <= 0.0f) found = true;
      return 0;
    }
  };
  btSphereShape sphere(std::max(radius, kMinProbeRadius));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  Callback cb;
  cb.mask = layerMask;
  world_->contactTest(&probe, cb);
  return cb.found;
}

}  // namespace dh::engine
