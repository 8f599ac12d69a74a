// The light bake of a night as its first frame makes it: every still lamp and mesh of the scene,
// the shadows and the occlusion, on the bake's own few threads (no GL: the bake is plain C++).
#if DH_HAVE_FRONTEND
#include <benchmark/benchmark.h>

#include "Headless.h"
#include "frontend/render/LightBake.h"
#include "frontend/render/MeshKit.h"
#include "frontend/render/SceneView.h"

namespace dh::bench {
namespace {

void BM_NightBake(benchmark::State& state, const char* scene) {
  Night night(scene);
  frontend::MeshKit kit;  // its shapes built once, as a window keeps them
  frontend::buildSceneView(night.game->world(), 16.0f / 9.0f, 1.0f, 16, nullptr, &kit);
  for (auto _ : state) {
    frontend::LightBake bake;
    benchmark::DoNotOptimize(
        frontend::buildSceneView(night.game->world(), 16.0f / 9.0f, 1.0f, 16, &bake, &kit));
    state.counters["texels"] = static_cast<double>(bake.width()) * bake.height();
  }
}
BENCHMARK_CAPTURE(BM_NightBake, FirstNight, "FirstNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, SecondNight, "SecondNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, ThirdNight, "ThirdNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, ThirdMIDNight, "ThirdMIDNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, ForthNight, "ForthNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, FifthNight, "FifthNight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, NightMare1, "NightMare1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NightBake, NightMare2, "NightMare2")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dh::bench
#endif
