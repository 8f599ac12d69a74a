// The collision world on Bullet. Private to the physics folder: the rest of the engine sees only
// PhysicsWorld and makeBulletWorld().
#pragma once

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"

namespace dh::engine {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quat& q);
// The same to the bit (0 and -0 differ, and so may what a query makes of them).
inline bool same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Do two convex shapes come within `reach` of each other? Reach 0 asks whether they touch or
// overlap (distance <= 0); a negative reach asks whether they overlap by more than that.
bool within(const btCollisionObject& a, const btCollisionObject& b, float reach);
// Calls `visit` for every shape in `world` whose bounds overlap `object`'s.
template <class Visit>
void forEachNear(btCollisionWorld& world, const btCollisionObject& object, Visit&& visit) {
  struct Callback final : btBroadphaseAabbCallback {
    Visit& visit;
    explicit Callback(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
      visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  };
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  Callback cb(visit);
  world.getBroadphase()->aabbTest(lo, hi, cb);
}

class BulletWorld final : public PhysicsWorld {
 public:
  BulletWorld();
  ~BulletWorld() override;

  int addShape(const ShapeDesc& shape, Vec3 position, const Quat& rotation, bool isTrigger,
               int layer) override;
  int addMover(const MoverShape& shape, Vec3 position, int layer) override;
  void setTransform(int id, Vec3 position, const Quat& rotation) override;
  void setEnabled(int id, bool enabled) override;
  void remove(int id) override;
  Vec3 moveMover(int moverId, Vec3 displacement) override;
  Vec3 freeMover(int moverId) override;
  bool checkSphere(Vec3 centre, float radius, unsigned layerMask) const override;
  void overlaps(std::vector<std::pair<int, int>>& out) override;

  enum class Kind { Solid, Trigger, Mover };

  struct Body {
    int id = -1;
    Kind kind = Kind::Solid;
    int layer = 0;
    bool enabled = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;  // in the library's world exactly while enabled
    // Movers only.
    MoverShape mover;
    std::unique_ptr<btCapsuleShape> sweepShape;  // the capsule grown by the skin
    // Trigger contacts: the ids this body touches (triggers for a solid or mover, solids and
    // movers for a trigger), sorted. Valid until the body is next marked stale.
    std::vector<int> partners;
    bool stale = false;
    // A mover's last moves and where they ended (see moveMover).
    struct Move {
      uint64_t world = 0;  // the world's state when it was made; 0 = none
      Vec3 from{0.0f}, displacement{0.0f}, to{0.0f};
    };
    std::array<Move, 2> recent{};
    unsigned nextRecent = 0;
  };

  // The body of a shape that takes part in collision now, or null.
  static const Body* bodyOf(const btCollisionObject* o) {
    return static_cast<const Body*>(o->getUserPointer());
  }

 private:
  Body* find(int id) const;
  Body& add(std::unique_ptr<Body> body, Vec3 position, const Quat& rotation, int layer);
  void place(Body& b);
  void markStale(Body& b);
  void dropContacts(Body& b);
  void refreshContacts(Body& b);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btOverlappingPairCache> pairCache_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;

  // By id. A removed body's id is handed out again, the lowest first, so a scene loaded after
  // another numbers its shapes in the order it makes them, as a fresh one does, and the tables
  // kept by id stay as large as the most shapes ever alive at once.
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<int> freeIds_;  // a min-heap
  std::vector<int> staleIds_;
  size_t addedSinceBalance_ = 0;
  std::vector<std::pair<int, int>> contacts_;  // (solid or mover, trigger), sorted

  // Counts every change a query could see: a shape placed, switched on or off, added or
  // removed, or the broadphase rebuilt. The same question asked of the same state of the world
  // gets the same answer, so a mover that stands (or leans on a wall) and the ground probe
  // under it are answered from their last frame while nothing changes.
  uint64_t state_ = 1;
  void changed() { ++state_; }
  struct Probe {
    uint64_t world = 0;  // 0 = none
    Vec3 centre{0.0f};
    float radius = 0.0f;
    unsigned layerMask = 0;
    bool found = false;
  };
  mutable std::array<Probe, 2> probes_{};
  mutable unsigned nextProbe_ = 0;
};

}  // namespace dh::engine
