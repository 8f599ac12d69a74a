// Frame and scheduler costs: a headless frame of the test room, and the delayed-call queue grown
// as the pursuit nightmare grows it (a call requested every frame for 72 s at 2,000 fps).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "game/registerScripts.h"

namespace {

using namespace dh;
using namespace dh::engine;

struct Room {
  ScriptRegistry registry;
  std::unique_ptr<Game> game;
  Room() {
    registerScripts(registry);
    game = std::make_unique<Game>(registry);
    game->setSceneLibrary(std::make_shared<SceneLibrary>(registry, DH_TEST_DATA));
    game->loadSceneNow("TestRoom");
    game->inputState().press(Key::W);
  }
};

void BM_TestRoomFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.game->step(1.0 / 60.0);
}
BENCHMARK(BM_TestRoomFrame);

void BM_SceneLoad(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.game->loadSceneNow("TestRoom");
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

class Ticker : public Script {
 public:
  void Tick() {}
  using Script::invoke;
};

// 72 s at 2,000 fps = 144,000 frames, each requesting one call due 70 s later, so the queue
// holds ~140,000 calls at the end; a second, 10 s call matures every frame after 10 s.
void BM_NightmareQueue(benchmark::State& state) {
  size_t peak = 0;
  long rss = 0;
  for (auto _ : state) {
    ScriptRegistry registry;
    Game game(registry);
    Object& o = game.world().create("Clock");
    auto* t = static_cast<Ticker*>(o.addScript("Ticker", std::make_unique<Ticker>()));
    struct mallinfo2 before = mallinfo2();
    for (int f = 0; f < 144000; ++f) {
      t->invoke(&Ticker::Tick, 70.0);
      t->invoke(&Ticker::Tick, 10.0);
      game.step(1.0 / 2000.0);
    }
    peak = std::max(peak, game.scheduler().pending());
    struct mallinfo2 after = mallinfo2();
    // Large blocks (the heap's vector) come from mmap and count under hblkhd.
    rss = static_cast<long>((after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd));
  }
  state.counters["pending"] = static_cast<double>(peak);
  state.counters["heapMB"] = static_cast<double>(rss) / (1024.0 * 1024.0);
  state.counters["ns/frame"] = benchmark::Counter(144000.0 * state.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NightmareQueue)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScheduleRequest(benchmark::State& state) {
  ScriptRegistry registry;
  Game game(registry);
  Object& o = game.world().create("Clock");
  auto* t = static_cast<Ticker*>(o.addScript("Ticker", std::make_unique<Ticker>()));
  for (int i = 0; i < 150000; ++i) t->invoke(&Ticker::Tick, 1000.0 + i);
  for (auto _ : state) t->invoke(&Ticker::Tick, 500.0);
}
BENCHMARK(BM_ScheduleRequest);

}  // namespace

BENCHMARK_MAIN();
