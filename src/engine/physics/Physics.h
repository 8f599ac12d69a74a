// The collision world behind colliders, the character mover, the ground probe and triggers.
// Only collision queries: no rigid-body dynamics. Bullet's types stay out of this header.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "core/Math.h"

namespace dh::engine {

enum class ShapeKind;

// The world the physics library is asked about: every position, and every shape's reach from its
// centre, lies within this many units of the origin on each axis. Scene files are checked against
// it; the physics world clamps anything else that arrives, so an outsize number never reaches the
// library (whose broadphase tree breaks on shapes near the float range).
inline constexpr float kWorldLimit = 100000.0f;

struct ShapeDesc {
  ShapeKind kind;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, already scaled to world size
  float radius = 0.5f;                 // sphere, capsule (world size)
  float height = 2.0f;                 // capsule: full height along its local y, caps included
};

// The capsule mover's tuning, in metres and degrees.
struct MoverShape {
  float radius = 0.4f;
  float height = 1.8f;
  float skin = 0.02f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
};

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;

  // A static or moving shape. `transform` is the shape's world position and rotation (no
  // scale: sizes in ShapeDesc are world sizes). `layer` is 0..31.
  virtual int addShape(const ShapeDesc& shape, Vec3 position, const Quat& rotation, bool isTrigger,
                       int layer) = 0;
  // A mover's capsule, upright, centred on `position`. It is a solid, non-trigger collider for
  // trigger contacts, but never blocks its own sweeps.
  virtual int addMover(const MoverShape& shape, Vec3 position, int layer) = 0;
  virtual void setTransform(int id, Vec3 position, const Quat& rotation) = 0;
  // Disabled shapes take part in nothing (no blocking, no probe, no contacts).
  virtual void setEnabled(int id, bool enabled) = 0;
  virtual void remove(int id) = 0;

  // Collide-and-slide: sweeps the mover from its current position by `displacement` against
  // enabled solid shapes and returns the new centre (also stored as the mover's position).
  // Standing on flat ground, a move straight down returns the position unchanged, bit for bit.
  virtual Vec3 moveMover(int moverId, Vec3 displacement) = 0;
  // Pushes the mover out of solid shapes that have moved into it (a swinging door's leaf), the
  // shortest way, and returns its new centre (also stored). A mover that merely rests against
  // something stays where it is, bit for bit.
  virtual Vec3 freeMover(int moverId) = 0;
  // Does a sphere overlap any enabled solid shape on a layer of `layerMask` (movers excluded)?
  virtual bool checkSphere(Vec3 centre, float radius, unsigned layerMask) const = 0;
  // Every (solid shape or mover, trigger) pair of enabled shapes that touch or overlap now
  // (distance <= 0), as (solidId, triggerId), sorted.
  virtual void overlaps(std::vector<std::pair<int, int>>& out) = 0;
};

std::unique_ptr<PhysicsWorld> makeBulletWorld();

}  // namespace dh::engine
