// Navigation costs: building the hotel's mesh as a night's load builds it (and the chase
// nightmare's, with its back stairs and passage), and one crowd step with one agent chasing a
// goal across the lobby.
#include <benchmark/benchmark.h>

#include "Headless.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/nav/SceneNavigation.h"

namespace {

using namespace dh;
using namespace dh::engine;

using bench::Night;

struct FirstNight : Night {
  FirstNight() : Night("FirstNight") {}
};

// The mesh of the hotel alone (the load around it is BM_FirstNightLoad).
void BM_HotelNavMeshBuild(benchmark::State& state) {
  FirstNight night;
  for (auto _ : state) night.game->world().navigation().build();
  benchmark::DoNotOptimize(night.game->world().navigation().mesh().hasMesh());
}
BENCHMARK(BM_HotelNavMeshBuild)->Unit(benchmark::kMillisecond);

// The chase nightmare's mesh: the hotel, its back stairs and passage, the doors standing open.
void BM_NightMare2NavMeshBuild(benchmark::State& state) {
  Night night("NightMare2");
  for (auto _ : state) night.game->world().navigation().build();
  benchmark::DoNotOptimize(night.game->world().navigation().mesh().hasMesh());
}
BENCHMARK(BM_NightMare2NavMeshBuild)->Unit(benchmark::kMillisecond);

// One crowd update of one agent running across the lobby toward a goal.
void BM_CrowdUpdateOneAgent(benchmark::State& state) {
  FirstNight night;
  Navigation& nav = night.game->world().navigation().mesh();
  const Vec3 ends[] = {{-6, 0, 1}, {6, 0, 9}};
  int agent = nav.addAgent(ends[0], {});
  int leg = 1;
  nav.setTarget(agent, ends[leg]);
  for (auto _ : state) {
    nav.step(1.0f / 60.0f);
    if (glm::distance(nav.agentPosition(agent), ends[leg]) < 0.5f) {
      leg ^= 1;
      nav.setTarget(agent, ends[leg]);
    }
  }
}
BENCHMARK(BM_CrowdUpdateOneAgent);

// The whole navigation phase of a frame: a pursuer's destination renewed (it walks) and the
// crowd's step.
void BM_NavPhaseChasingAWalkingGoal(benchmark::State& state) {
  FirstNight night;
  World& w = night.game->world();
  Object& o = w.create("Pursuer");
  o.setLocalPosition({-6, 0, 1});
  auto* a = o.addComponent(std::make_unique<NavAgentComponent>());
  w.navigation().addAgent(*a);
  float t = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    a->setDestination({6 * std::sin(t * 0.3f), 0.9f, 5 + 4 * std::cos(t * 0.3f)});
    w.navigation().step(1.0f / 60.0f);
  }
}
BENCHMARK(BM_NavPhaseChasingAWalkingGoal);

}  // namespace
