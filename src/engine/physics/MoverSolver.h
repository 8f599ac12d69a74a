// The character mover's collide-and-slide, written over two collision queries so that it reads as
// plain geometry and stays free of the collision library's types. Private to the physics folder.
#pragma once

#include "core/Math.h"
#include "engine/physics/Physics.h"

namespace dh::engine::mover {

// A sweep ignores a surface whose normal is this close to perpendicular to the motion (the cosine
// of the angle between them). Such a hit is the capsule grazing something it already rests on:
// walking over the floor it touches, or along the wall it slides on. The library still reports
// those with float noise in the normal, and taking them would stop a walk dead or tip its height
// by a few ulps. At 0.06 degrees the capsule can creep into a surface at most 1 mm per metre
// travelled, which depenetration then undoes; real hits come in far steeper than that.
constexpr float kGrazingCos = 1e-3f;

// How far past the touched point the surface probe looks (see SweepHit::surface): 5 mm, enough to
// land on the face beyond an edge rather than on the edge itself, little enough to stay on the
// face that was touched.
constexpr float kSurfaceProbeNudge = 5e-3f;
// How far above and below the touched point the surface probe reaches: 10 cm catches a slope up
// to 85 degrees at the nudge above without starting inside it.
constexpr float kSurfaceProbeReach = 0.1f;

struct SweepHit {
  bool hit = false;
  float fraction = 1.0f;  // along the swept motion, 0..1
  Vec3 point{0.0f};       // the touched point
  Vec3 normal{0.0f};      // unit, from the touched point towards the capsule's axis
  // The surface under the touched point, unit. It differs from `normal` where the rounded
  // capsule rests on an edge: on a step's edge the normal leans far over, yet the mover stands on
  // the step's top. Whether something can be stood on is the surface's question.
  Vec3 surface{0.0f};
};

struct Overlap {
  float depth = 0.0f;  // how far the capsule is inside a solid; 0 when it is clear
  Vec3 way{0.0f};      // unit direction that frees it fastest
};

// What the solver asks of the collision world, always about solid shapes only.
class MoverQueries {
 public:
  virtual ~MoverQueries() = default;
  // The capsule grown by the skin, swept without rotation from `from` to `to`: the first hit that
  // is not a graze (see kGrazingCos). Shapes the capsule already overlaps at `from` are not seen.
  // `surface` comes from a short vertical probe of the shape hit, kSurfaceProbeNudge past the
  // touched point away from the capsule's axis; it is `normal` where the probe finds nothing,
  // where the push is straight up already, and where the touched surface faces down.
  virtual SweepHit sweep(Vec3 from, Vec3 to) = 0;
  // The deepest overlap of the real capsule centred at `at`, if any is deeper than `minDepth`
  // (depth 0 otherwise).
  virtual Overlap deepestOverlap(Vec3 at, float minDepth) = 0;
};

// The new centre after moving a capsule centred at `position` by `displacement`.
Vec3 solveMove(const MoverShape& shape, Vec3 position, Vec3 displacement, MoverQueries& world);

// The centre of a capsule at `position` pushed out of every solid it overlaps, the way each
// move starts: the shortest way out of the deepest overlap first, to the skin. A capsule that
// merely rests on something stays exactly where it is.
Vec3 freeFromOverlaps(const MoverShape& shape, Vec3 position, MoverQueries& world);

}  // namespace dh::engine::mover
