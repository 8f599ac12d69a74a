// The cost of the hotel's surfaces: every textured material of the shipped library made once,
// on one thread (the renderer makes a scene's on up to four at its first frame and keeps them
// for the rest of the run), and the tile of the largest, the lobby's runner.
#ifdef DH_HAVE_FRONTEND
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "frontend/render/materials/MaterialLibrary.h"

namespace {

using namespace dh::frontend;

MaterialLibrary shipped() {
  MaterialLibrary library;
  std::string error;
  if (!library.load(std::string(DH_SOURCE_DIR) + "/data/materials.json", &error))
    throw std::runtime_error(error);
  return library;
}

void BM_AllMaterialTextures(benchmark::State& state) {
  const MaterialLibrary library = shipped();
  size_t texels = 0;
  for (auto _ : state)
    for (const auto& [name, m] : library.all())
      if (m.textured()) {
        const MaterialImage image = makeImage(m, library.texelsPerMetre());
        texels += image.albedo.size() / 4;
        benchmark::DoNotOptimize(image.detail.data());
      }
  state.counters["texels"] =
      benchmark::Counter(static_cast<double>(texels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllMaterialTextures)->Unit(benchmark::kMillisecond);

void BM_RunnerTexture(benchmark::State& state) {
  const MaterialLibrary library = shipped();
  const MaterialDef& runner = *library.find("carpet_runner");
  for (auto _ : state) benchmark::DoNotOptimize(makeImage(runner, library.texelsPerMetre()));
}
BENCHMARK(BM_RunnerTexture)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
