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
  Vec3 start{};

  explicit Floor(int triggers) {
    int rows = (triggers + kColumns - 1) / kColumns;
    float width = kColumns * kSpacing, depth = rows * kSpacing;
    world->addShape({ShapeKind::Box, {width, 0.5f, depth}}, {width / 2, -0.5f, depth / 2}, kUpright,
                    false, 0);
    // Walls down both long sides, touching the outer rows of volumes.
    for (float z : {-0.55f, (rows - 1) * kSpacing + 0.55f})
      world->addShape({ShapeKind::Box, {width / 2, 1.5f, 0.1f}}, {width / 2 - 0.75f, 1.5f, z},
                      kUpright, false, 0);
    for (int i = 0; i < triggers; ++i) {
      Vec3 at{(i % kColumns) * kSpacing, 0.99f, (i / kColumns) * kSpacing};
      world->addShape({ShapeKind::Box, {0.5f, 1, 0.5f}}, at, kUpright, true, 0);
    }
    // Down the middle row, through one volume after another.
    start = {-1, 0.92f, (rows / 2) * kSpacing + 0.3f};
    length = width;
    mover = world->addMover(MoverShape{}, start, 0);
  }

  // One frame of walking at 3 m/s with gravity, back to the start at the far end.
  Vec3 step() {
    Vec3 p = world->moveMover(mover, {0.05f, -0.16f, 0.002f});
    if (p.x > length) world->setTransform(mover, start, kUpright);
    return p;
  }
};

void BM_MoveAndOverlaps(benchmark::State& state) {
  Floor f(static_cast<int>(state.range(0)));
  std::vector<std::pair<int, int>> contacts;
  f.world->overlaps(contacts);  // the scene load's one-off pass over every volume
  size_t pairs = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.step());
    f.world->overlaps(contacts);
    pairs += contacts.size();
  }
  state.counters["pairs/frame"] = static_cast<double>(pairs) / state.iterations();
}
BENCHMARK(BM_MoveAndOverlaps)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MoveOnly(benchmark::State& state) {
  Floor f(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(f.step());
}
BENCHMARK(BM_MoveOnly)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Building the floor and its first contact pass: what a scene load pays for its volumes.
void BM_LoadAndFirstOverlaps(benchmark::State& state) {
  std::vector<std::pair<int, int>> contacts;
  for (auto _ : state) {
    Floor f(static_cast<int>(state.range(0)));
    f.world->overlaps(contacts);
    benchmark::DoNotOptimize(contacts.data());
  }
}
BENCHMARK(BM_LoadAndFirstOverlaps)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
