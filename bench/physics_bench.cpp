// The collision world's share of a frame: a player walking through a hotel floor packed with
// trigger volumes, all standing on the floor (so the floor touches every one of them).
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "engine/Builtins.h"
#include "engine/physics/Physics.h"

namespace {

using namespace dh;
using namespace dh::engine;

constexpr float kSpacing = 1.5f;
constexpr int kColumns = 40;
const Quat kUpright{1, 0, 0, 0};

struct Floor {
  std::unique_ptr<PhysicsWorld> world = makeBulletWorld();
  int mover = -1;
  float length = 0;
  Vec3 start{}, step{};

  // `alongWall`: the walk runs beside the far wall, pressing into it, instead of down the middle.
  Floor(int triggers, bool alongWall) {
    int rows = (triggers + kColumns - 1) / kColumns;
    float width = kColumns * kSpacing, depth = rows * kSpacing;
    world->addShape({ShapeKind::Box, {width, 0.5f, depth}}, {width / 2, -0.5f, depth / 2}, kUpright,
                    false, 0);
    // Walls down both long sides, touching the outer rows of volumes.
    float farFace = (rows - 1) * kSpacing + 0.45f;
    for (float z : {-0.55f, farFace + 0.1f})
      world->addShape({ShapeKind::Box, {width / 2, 1.5f, 0.1f}}, {width / 2 - 0.75f, 1.5f, z},
                      kUpright, false, 0);
    for (int i = 0; i < triggers; ++i) {
      Vec3 at{(i % kColumns) * kSpacing, 0.99f, (i / kColumns) * kSpacing};
      world->addShape({ShapeKind::Box, {0.5f, 1, 0.5f}}, at, kUpright, true, 0);
    }
    // 3 m/s at 60 frames a second, with gravity; through one volume after another.
    start = {-1, 0.92f, alongWall ? farFace - 0.5f : (rows / 2) * kSpacing + 0.3f};
    step = {0.05f, -0.16f, alongWall ? 0.03f : 0.0f};
    length = width;
    mover = world->addMover(MoverShape{}, start, 0);
  }

  // One frame of walking, back to the start at the far end.
  Vec3 walk() {
    Vec3 p = world->moveMover(mover, step);
    if (p.x > length) world->setTransform(mover, start, kUpright);
    return p;
  }
};

void frames(benchmark::State& state, bool alongWall) {
  Floor f(static_cast<int>(state.range(0)), alongWall);
  std::vector<std::pair<int, int>> contacts;
  f.world->overlaps(contacts);  // the scene load's one-off pass over every volume
  size_t pairs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.walk());
    f.world->overlaps(contacts);
    pairs += contacts.size();
  }
  state.counters["pairs/frame"] = static_cast<double>(pairs) / state.iterations();
}

// One frame of the player's move and the trigger contacts that follow it.
void BM_WalkThroughVolumes(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_WalkThroughVolumes)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same while sliding along a wall, which also tries (and refuses) a step every frame.
void BM_SlideAlongWallThroughVolumes(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_SlideAlongWallThroughVolumes)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WalkOnly(benchmark::State& state) {
  Floor f(static_cast<int>(state.range(0)), false);
  for (auto _ : state) benchmark::DoNotOptimize(f.walk());
}
BENCHMARK(BM_WalkOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Building the floor and its first contact pass: what a scene load pays for its volumes.
void BM_LoadAndFirstOverlaps(benchmark::State& state) {
  std::vector<std::pair<int, int>> contacts;
  for (auto _ : state) {
    Floor f(static_cast<int>(state.range(0)), false);
    f.world->overlaps(contacts);
    benchmark::DoNotOptimize(contacts.data());
  }
}
BENCHMARK(BM_LoadAndFirstOverlaps)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
