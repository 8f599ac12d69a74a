#include "engine/physics/MoverSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dh::engine::mover {

namespace {

// Slide planes taken per phase of a move. Two walls and the floor meet in a corner, which takes
// three; the fourth lets the capsule settle after glancing off the first plane again.
constexpr int kMaxSlideIterations = 4;

// Motion shorter than this (a hundredth of a millimetre) is dropped. It is below what a float
// position tens of metres from the origin can even represent reliably (4 µm at 32 m), so it
// would only be noise fed back into another sweep.
constexpr float kMinMove = 1e-5f;

// Overlaps of the real capsule shallower than this are left alone. Every contact the capsule
// rests on (placed exactly on a floor, or just slid along a wall) reads as a few micrometres of
// overlap or gap in float, and pushing out of that would move a mover that merely stands.
constexpr float kPenetrationSlop = 1e-3f;

// Push-outs per move. Each frees the deepest overlap; a capsule wedged between a wall and a
// floor needs two, and four covers a corner with a slack of one.
constexpr int kMaxDepenetrationIterations = 4;

// Stepping up must gain at least this much ground over plain sliding (1 mm). Where the try
// cannot help (a kerb in front of a wall, a step too deep into a corner) it gains exactly
// nothing, give or take float noise, and without a margin that noise would sometimes win and
// lift the mover for nothing.
constexpr float kMinStepGain = 1e-3f;

// A horizontal normal shorter than this means the surface faces straight up or down: it cannot
// be turned into a wall to slide along.
constexpr float kMinWallNormal = 1e-4f;

// A contact whose push and surface differ by more than this (the cosine of 8 degrees) is on an
// edge or a corner rather than on a face. A face gives the same normal both ways up to float
// noise, and a curved shape differs by a hundredth of a degree over the surface probe's nudge.
constexpr float kSameFaceCos = 0.99f;

// The steepest slope limit honoured, in degrees.
constexpr float kMaxSlopeLimit = 89.0f;

enum class Phase { Rise, Walk, Fall };

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Removes the part of `motion` that goes into a surface with normal `n`.
Vec3 clip(Vec3 motion, Vec3 n) {
  float into = glm::dot(motion, n);
  return into < 0.0f ? motion - n * into : motion;
}

struct Solver {
  const MoverShape& shape;
  MoverQueries& world;
  float walkableCos;  // a surface whose normal has at least this much up is ground

  bool walkable(Vec3 n) const { return n.y >= walkableCos; }
  // Ground to stand on: judged by the surface, so a mover stands on a step's edge.
  bool standable(const SweepHit& h) const { return walkable(h.surface); }
  // Ground to walk up: a face gentle enough. An edge is never walked up, however gently its
  // contact leans: the capsule's round bottom would ride up over the edge of any step a little
  // lower than its cap, and the step offset would no longer be the highest step climbed.
  bool climbable(const SweepHit& h) const {
    return walkable(h.normal) && glm::dot(h.normal, h.surface) >= kSameFaceCos;
  }

  // Collide-and-slide of `motion` from `pos`. Walking, steep surfaces become upright walls, so
  // the walk never climbs them and never sinks; falling, ground stops the fall where it is
  // instead of letting the mover slide down a slope it can stand on. `lowestBlock` gets the
  // height of the lowest point where a walk touched something it could not walk on.
  Vec3 slide(Vec3 pos, Vec3 motion, Phase phase, float* lowestBlock = nullptr) {
    const Vec3 intended = motion;
    for (int i = 0; i < kMaxSlideIterations; ++i) {
      float length = glm::length(motion);
      if (!(length > kMinMove)) break;
      SweepHit hit = world.sweep(pos, pos + motion);
      if (!hit.hit) {
        pos += motion;
        break;
      }
      // A capsule resting against the surface gets a fraction of exactly 0, which leaves the
      // position untouched to the bit.
      pos += motion * hit.fraction;
      motion *= 1.0f - hit.fraction;
      Vec3 n = hit.normal;
      if (phase == Phase::Fall && standable(hit)) break;
      if (phase == Phase::Walk && !climbable(hit)) {
        if (lowestBlock) *lowestBlock = std::min(*lowestBlock, hit.point.y);
        Vec3 wall = flat(n);
        float wallLength = glm::length(wall);
        if (wallLength < kMinWallNormal) break;
        n = wall / wallLength;
      }
      motion = clip(motion, n);
      // Never turn back: bouncing between two planes is what makes a mover jitter in corners.
      if (glm::dot(motion, intended) <= 0.0f) break;
    }
    return pos;
  }

  struct Straight {
    Vec3 pos;
    SweepHit hit;
  };

  // One sweep along `motion`, stopping at whatever it hits.
  Straight straight(Vec3 pos, Vec3 motion) {
    SweepHit hit = world.sweep(pos, pos + motion);
    return {hit.hit ? pos + motion * hit.fraction : pos + motion, hit};
  }

  // The horizontal part of a move, climbing a step when plain sliding is stopped by one.
  Vec3 walk(Vec3 pos, Vec3 motion, bool mayStep) {
    float lowestBlock = std::numeric_limits<float>::infinity();
    Vec3 slid = slide(pos, motion, Phase::Walk, &lowestBlock);
    // The ground the mover stands on, where its skin-grown capsule ends.
    float ground = pos.y - std::max(shape.height / 2, shape.radius) - shape.skin;
    // Only something touched no higher than the step offset can be a step. A wall touches the
    // capsule's side, above its lower cap's middle, and is never tried: the try costs three
    // sweeps, every frame the mover slides along a corridor.
    if (!mayStep || !(shape.stepOffset > kMinMove) || !(lowestBlock - ground <= shape.stepOffset))
      return slid;

    Straight up = straight(pos, {0.0f, shape.stepOffset, 0.0f});
    float rise = up.pos.y - pos.y;
    if (!(rise > kMinMove)) return slid;
    Vec3 across = slide(up.pos, motion, Phase::Walk);
    Straight down = straight(across, {0.0f, -rise, 0.0f});
    if (down.hit.hit && !standable(down.hit)) return slid;  // a steep slope, not a step
    // The round bottom also lands on the edge of a step higher than the offset, lifted part of
    // the way; measured from the ground it stood on, that step is too high.
    if (down.hit.hit && down.hit.point.y - ground > shape.stepOffset) return slid;
    // Nothing below within the rise: the step went over a low obstacle to ground at the old
    // height (or lower, which the fall that follows finds). Keep the old height exactly.
    Vec3 stepped = down.hit.hit ? down.pos : Vec3(across.x, pos.y, across.z);

    Vec3 heading = glm::normalize(motion);
    float slidGain = glm::dot(flat(slid - pos), heading);
    float steppedGain = glm::dot(flat(stepped - pos), heading);
    return steppedGain > slidGain + kMinStepGain ? stepped : slid;
  }

  Vec3 depenetrate(Vec3 pos) {
    for (int i = 0; i < kMaxDepenetrationIterations; ++i) {
      Overlap o = world.deepestOverlap(pos, kPenetrationSlop);
      if (!(o.depth > kPenetrationSlop)) break;
      // Out to the skin, where a resting mover would be.
      pos += o.way * (o.depth + shape.skin);
    }
    return pos;
  }
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Vec3 solveMove(const MoverShape& shape, Vec3 position, Vec3 displacement, MoverQueries& world) {
  if (!finite(position) || !finite(displacement)) return position;
  // Below 90: at 90 a wall whose normal leans up by float noise would count as a ramp.
  float limit = std::clamp(shape.slopeLimit, 0.0f, kMaxSlopeLimit);
  Solver s{shape, world, std::cos(glm::radians(limit))};

  Vec3 pos = s.depenetrate(position);
  // Up, across, then down: the rise clears the way for the walk, and the fall that ends every
  // move with gravity in it lands the mover on whatever the walk brought it over.
  if (displacement.y > 0.0f) pos = s.slide(pos, {0.0f, displacement.y, 0.0f}, Phase::Rise);
  Vec3 across = flat(displacement);
  // No stepping while the mover is being lifted: a jump against a ledge must not turn into a
  // climb.
  if (glm::length(across) > kMinMove) pos = s.walk(pos, across, displacement.y <= 0.0f);
  if (displacement.y < 0.0f) pos = s.slide(pos, {0.0f, displacement.y, 0.0f}, Phase::Fall);
  return pos;
}

Vec3 freeFromOverlaps(const MoverShape& shape, Vec3 position, MoverQueries& world) {
  if (!finite(position)) return position;
  Solver s{shape, world, 0.0f};
  return s.depenetrate(position);
}

}  // namespace dh::engine::mover
