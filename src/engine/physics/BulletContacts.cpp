// Trigger contacts and the ground probe.
//
// Contacts are kept per body and recomputed only for bodies that moved, appeared or came back
// since the last query: a pair stays true while neither side moves, so the thousand volumes and
// walls of a night scene cost nothing while only the player walks. Each recomputation is one
// query of that body against the broadphase, counting a pair only at distance <= 0.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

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
  std::vector<int> touching;
  forEachNear(*world_, b.object, [&](const btCollisionObject& o) {
    const Body* other = bodyOf(&o);
    if (other && other != &b && pairs(b.kind, other->kind) && within(b.object, o, 0.0f))
      touching.push_back(other->id);
  });
  std::sort(touching.begin(), touching.end());
  if (touching == b.partners) return;
  dropContacts(b);
  for (int other : touching) {
    Body* o = find(other);
    if (!o) continue;
    insertSorted(o->partners, b.id);
    b.partners.push_back(other);
    auto key = b.kind == Kind::Trigger ? std::pair(other, b.id) : std::pair(b.id, other);
    contacts_.insert(std::lower_bound(contacts_.begin(), contacts_.end(), key), key);
  }
}

void BulletWorld::overlaps(std::vector<std::pair<int, int>>& out) {
  // Shapes added one by one leave the broadphase tree lopsided, and every sweep and query walks
  // it. Rebuilding it balanced after a scene's worth of additions (an eighth of all shapes, so
  // the cost stays a small share per addition) cut a walking frame's work by a tenth. The split
  // is top-down all the way: the library's default finishes groups of up to 128 bottom-up, which
  // costs cubic time and made the rebuild five times dearer than the whole scene load, for no
  // faster queries. Every shape sits in the broadphase's first tree: only its pair pass, which
  // this world never runs, moves shapes to the second.
  if (addedSinceBalance_ > 0 && addedSinceBalance_ * 8 >= bodies_.size()) {
    broadphase_->m_sets[0].optimizeTopDown(2);
    addedSinceBalance_ = 0;
    changed();
  }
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
  for (const Probe& p : probes_)
    if (p.world == state_ && same(p.centre, centre) && same(p.radius, radius) &&
        p.layerMask == layerMask)
      return p.found;
  btSphereShape sphere(std::clamp(radius, kMinProbeRadius, kWorldLimit));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
  bool found = false;
  forEachNear(*world_, probe, [&](const btCollisionObject& o) {
    const Body* b = bodyOf(&o);
    if (found || !b || b->kind != Kind::Solid) return;
    // The layer travels as the shape's collision filter group, one bit per layer.
    if (!(static_cast<unsigned>(o.getBroadphaseHandle()->m_collisionFilterGroup) & layerMask))
      return;
    found = within(probe, o, 0.0f);
  });
  probes_[nextProbe_] = {state_, centre, radius, layerMask, found};
  nextProbe_ = (nextProbe_ + 1) % probes_.size();
  return found;
}

bool within(const btCollisionObject& a, const btCollisionObject& b, float reach) {
  // Every shape here is convex: a box, a sphere or a capsule.
  auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
  auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
  const btTransform& ta = a.getWorldTransform();
  const btTransform& tb = b.getWorldTransform();
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  if (guess.length2() < SIMD_EPSILON) guess.setValue(1, 0, 0);
  // The distance between the shapes' cores (a capsule's axis, a sphere's centre, the box
  // itself), without their margins. Only a yes or no is wanted, so this never pays for the
  // penetration depth a contact test works out for every overlap.
  btGjkEpaSolver2::sResults r;
  if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r)) return true;  // cores overlap
  return r.distance - sa->getMargin() - sb->getMargin() <= reach;
}

}  // namespace dh::engine
