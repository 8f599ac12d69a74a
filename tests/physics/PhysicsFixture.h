// A collision world with a floor and one-line builders, shared by the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "engine/Builtins.h"
#include "engine/physics/Physics.h"

namespace dh::engine::test {

inline const Quat kUpright{1.0f, 0.0f, 0.0f, 0.0f};
constexpr unsigned kAllLayers = ~0u;

// Bit-for-bit equality: "no drift" means not even the last bit of a float.
inline ::testing::AssertionResult sameBits(Vec3 a, Vec3 b) {
  if (std::memcmp(&a, &b, sizeof a) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x << ", " << b.y << ", "
         << b.z << ") by (" << a.x - b.x << ", " << a.y - b.y << ", " << a.z - b.z << ")";
}

class PhysicsTest : public ::testing::Test {
 protected:
  std::unique_ptr<PhysicsWorld> world = makeBulletWorld();
  MoverShape shape;  // the game's defaults: radius 0.4, height 1.8, skin 2 cm, step 0.3, 45°

  int box(Vec3 centre, Vec3 half, int layer = 0, const Quat& rotation = kUpright) {
    return world->addShape({ShapeKind::Box, half}, centre, rotation, false, layer);
  }
  int sphere(Vec3 centre, float radius, int layer = 0) {
    return world->addShape({ShapeKind::Sphere, {}, radius}, centre, kUpright, false, layer);
  }
  int capsule(Vec3 centre, float radius, float height, const Quat& rotation = kUpright) {
    return world->addShape({ShapeKind::Capsule, {}, radius, height}, centre, rotation, false, 0);
  }
  int trigger(const ShapeDesc& d, Vec3 centre, const Quat& rotation = kUpright) {
    return world->addShape(d, centre, rotation, true, 0);
  }
  // A wide floor whose top is at `top`.
  int floor(float top = 0.0f, Vec3 at = {0, 0, 0}) {
    return box({at.x, top - 0.5f, at.z}, {60.0f, 0.5f, 60.0f});
  }
  // The centre of a mover whose capsule bottom rests exactly on a surface at height `top`.
  Vec3 standing(float x, float top, float z) const { return {x, top + shape.height / 2, z}; }
  // The same, a skin higher: where a mover that fell onto that surface comes to rest.
  Vec3 resting(float x, float top, float z) const {
    return standing(x, top, z) + Vec3(0, shape.skin, 0);
  }
  int mover(Vec3 centre) { return world->addMover(shape, centre, 0); }

  // Moves `id` by `step` for `frames` frames and returns where it ends.
  Vec3 walk(int id, Vec3 step, int frames) {
    Vec3 p{};
    for (int i = 0; i < frames; ++i) p = world->moveMover(id, step);
    return p;
  }

  // Does a mover's capsule centred at `c` reach more than `slack` into any solid? Sampled as
  // spheres along its axis, which is enough to see a wall or a floor passed into.
  bool sinksIntoSolid(Vec3 c, float slack = 2e-3f) const {
    float straight = shape.height / 2 - shape.radius;
    for (int i = 0; i <= 8; ++i) {
      Vec3 p = c + Vec3(0, -straight + 2 * straight * i / 8.0f, 0);
      if (world->checkSphere(p, shape.radius - slack, kAllLayers)) return true;
    }
    return false;
  }

  std::vector<std::pair<int, int>> contacts() {
    std::vector<std::pair<int, int>> out;
    world->overlaps(out);
    return out;
  }
  bool touching(int solid, int trigger) {
    auto c = contacts();
    return std::find(c.begin(), c.end(), std::pair(solid, trigger)) != c.end();
  }
};

}  // namespace dh::engine::test
