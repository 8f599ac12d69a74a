// Frame and scheduler costs: a headless frame of the test room, and the delayed-call queue grown
// as the pursuit nightmare grows it (a call requested every frame for 72 s at 2,000 fps).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>

#include "Headless.h"
#include "app/Scenario.h"
#include "engine/Builtins.h"
#include "engine/Game.h"

namespace {

using namespace dh;
using namespace dh::engine;

using bench::Headless;

// The test room with the player walking forward.
struct Room : Headless {
  Room() : Headless(DH_TEST_DATA) {
    game->loadSceneNow("TestRoom");
    game->inputState().press(Key::W);
  }
};

void BM_TestRoomFrame(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.game->step(1.0 / 60.0);
}
BENCHMARK(BM_TestRoomFrame);

// A headless frame of the first night, the player standing in the lobby.
void BM_FirstNightFrame(benchmark::State& state) {
  Headless h(DH_DATA_DIR);
  h.game->loadSceneNow("FirstNight");
  for (int i = 0; i < 10; ++i) h.game->step(1.0 / 60.0);
  for (auto _ : state) h.game->step(1.0 / 60.0);
}
BENCHMARK(BM_FirstNightFrame);

// A headless frame of the chase nightmare with Drubo running: the player sprints back and forth
// across the lobby so the pursuer keeps planning and the crowd keeps steering. Each catch starts
// a fresh game (a new process as far as the story goes), so every measured frame is a chase.
void BM_NightMare2ChaseFrame(benchmark::State& state) {
  std::unique_ptr<Headless> h;
  auto fresh = [&] {
    h = std::make_unique<Headless>(DH_DATA_DIR);
    h->game->loadSceneNow("NightMare2");
    for (int i = 0; i < 610; ++i) h->game->step(1.0 / 60.0);  // Drubo is let loose at 10 s
    h->game->inputState().press(Key::W);
    h->game->inputState().press(Key::LeftShift);
  };
  fresh();
  long frames = 0;
  for (auto _ : state) {
    h->game->step(1.0 / 60.0);
    // Turn round about every second and a half, and start over at a catch.
    if (++frames % 90 == 0) {
      state.PauseTiming();
      if (h->game->flags().CharacterControler2.JumpScareBool) fresh();
      h->game->inputState().axes["Mouse X"] = 108.0f;  // half a turn in one frame
      h->game->step(1.0 / 60.0);
      h->game->inputState().axes["Mouse X"] = 0.0f;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_NightMare2ChaseFrame);

// The first night's frame with the player walking forward from the entrance (into the desk's
// volume and on against it), as a player's first seconds are.
void BM_FirstNightWalk(benchmark::State& state) {
  Headless h(DH_DATA_DIR);
  h.game->loadSceneNow("FirstNight");
  for (int i = 0; i < 10; ++i) h.game->step(1.0 / 60.0);
  h.game->inputState().press(Key::W);
  for (auto _ : state) h.game->step(1.0 / 60.0);
}
BENCHMARK(BM_FirstNightWalk);

// The first night's route as its scenario plays it, start-up (the first load) excluded; the
// counter is game seconds per wall second.
void BM_FirstNightRoute(benchmark::State& state) {
  double game = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Headless h(DH_DATA_DIR);
    h.game->loadSceneNow("FirstNight");
    app::ScenarioRunner runner(*h.game);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    auto r = runner.runFile(DH_SOURCE_DIR "/tests/scenarios/first_night_route.scn");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game += h.game->clock().time;
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  state.counters["gameSeconds"] = game / static_cast<double>(state.iterations());
  state.counters["xRealTime"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_FirstNightRoute)->Unit(benchmark::kMillisecond)->Iterations(3);

// The heap in use (small blocks and mmap'd large ones) and the process's peak resident size.
double heapMB() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
double peakMB() {
  struct rusage u {};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Microseconds a walking first-night frame costs, over `frames` frames from a fresh load.
double walkFrameMicros(Game& game, int frames) {
  game.loadSceneNow("FirstNight");
  for (int i = 0; i < 10; ++i) game.step(1.0 / 60.0);
  game.inputState().press(Key::W);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) game.step(1.0 / 60.0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  game.inputState().release(Key::W);
  return s * 1e6 / frames;
}

// The jump-scare and capture loops reload nights, and an autopilot demo runs for hours: the
// nights loaded in turn 1,000 times in one process must leave the frame and the heap as they
// were. Prints both before and after.
void BM_SoakLoads(benchmark::State& state) {
  constexpr int kLoads = 1000, kFrames = 20000;
  for (auto _ : state) {
    Headless h(DH_DATA_DIR);
    h.game->trace().keepEvents(false);  // as in a game played in its window
    h.game->loadSceneNow("SecondNight");
    const double frameBefore = walkFrameMicros(*h.game, kFrames);
    const double heapBefore = heapMB(), peakBefore = peakMB();
    for (int i = 0; i < kLoads; i += 2) {
      h.game->loadSceneNow("FirstNight");
      h.game->step(1.0 / 60.0);
      h.game->loadSceneNow("SecondNight");
      h.game->step(1.0 / 60.0);
    }
    const double frameAfter = walkFrameMicros(*h.game, kFrames);
    const double heapAfter = heapMB(), peakAfter = peakMB();
    std::printf(
        "soak: frame %.2f us -> %.2f us (%.3fx), heap %.2f MB -> %.2f MB, peak %.2f MB -> "
        "%.2f MB (%.3fx)\n",
        frameBefore, frameAfter, frameAfter / frameBefore, heapBefore, heapAfter, peakBefore,
        peakAfter, peakAfter / peakBefore);
    state.counters["frameBeforeUs"] = frameBefore;
    state.counters["frameAfterUs"] = frameAfter;
    state.counters["heapBeforeMB"] = heapBefore;
    state.counters["heapAfterMB"] = heapAfter;
    state.counters["peakBeforeMB"] = peakBefore;
    state.counters["peakAfterMB"] = peakAfter;
  }
}
BENCHMARK(BM_SoakLoads)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FirstNightLoad(benchmark::State& state) {
  Headless h(DH_DATA_DIR);
  for (auto _ : state) h.game->loadSceneNow("FirstNight");
}
BENCHMARK(BM_FirstNightLoad)->Unit(benchmark::kMillisecond);

// The load that ends the first night's route: the second night read for the first time (its
// prefabs already read by the first night), checked and built in place of the first night.
void BM_SecondNightAfterFirst(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<Headless>(DH_DATA_DIR);
    h->game->loadSceneNow("FirstNight");
    h->game->step(1.0 / 60.0);
    state.ResumeTiming();
    h->game->loadSceneNow("SecondNight");
    state.PauseTiming();
    h.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SecondNightAfterFirst)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  Room room;
  for (auto _ : state) room.game->loadSceneNow("TestRoom");
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// A full frame (physics, trigger hooks, scripts) with 1,000 slow-zone volumes in a grid on a
// floor and the player walking through them.
void BM_FrameThroughTriggers(benchmark::State& state) {
  ScriptRegistry registry;
  registerScripts(registry);
  Game game(registry);
  World& w = game.world();
  Object& floor = w.create("Floor");
  floor.setLocalPosition({0, -0.1f, 0});
  floor.setLocalScale({400, 0.2f, 400});
  auto* fc = floor.addComponent(std::make_unique<ColliderComponent>());
  w.registerCollider(*fc);
  for (int i = 0; i < 1000; ++i) {
    Object& v = w.create("Zone" + std::to_string(i));
    v.setLocalPosition(
        {static_cast<float>(i % 40) * 3.0f - 60, 1, static_cast<float>(i / 40) * 3.0f});
    auto* c = v.addComponent(std::make_unique<ColliderComponent>());
    c->isTrigger = true;
    c->size = {2, 2, 2};
    w.registerCollider(*c);
    v.addScript("SlowDown", registry.create("SlowDown"));
  }
  Object& p = w.create("Player");
  p.setTag("Player");
  p.setLocalPosition({-60, 0.92f, 0});
  auto* m = p.addComponent(std::make_unique<CharacterMoverComponent>());
  w.registerMover(*m);
  game.step(1.0 / 60.0);
  float x = -60;
  for (auto _ : state) {
    x += 0.05f;
    if (x > 60) x = -60;
    m->move({0.05f, -0.01f, 0.0f});
    game.step(1.0 / 60.0);
  }
}
BENCHMARK(BM_FrameThroughTriggers);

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
  state.counters["ns/frame"] = benchmark::Counter(
      144000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
