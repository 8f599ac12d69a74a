// The scenario parser on the real data: an input is a scenario file. Only the cost of a run is
// bounded here (a fuzzer must not wait on a legitimate "frames 100000"), by skipping inputs
// whose frame counts, times or step could add up to more than a few hundred frames; everything
// the runner reads is still the runner's to refuse.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/Scenario.h"
#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "fuzz/FuzzRegistry.h"
#include "fuzz/FuzzSupport.h"

using namespace dh;

namespace {

using fuzz::registry;

bool number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v);
}

// At most this many frames in all, each at least this long.
constexpr double kMaxFrames = 600, kMinStep = 1.0 / 1000;

bool affordable(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  double dt = 1.0 / 60.0, frames = 0, v = 0;
  while (std::getline(in, line)) {
    auto w = app::splitWords(line);
    if (w.size() < 2) continue;
    const std::string& cmd = w[0];
    if (cmd == "dt") {
      if (number(w[1], v) && !(v >= kMinStep && v <= 1)) return false;
      if (number(w[1], v)) dt = v;
    } else if (cmd == "frames" && number(w[1], v)) {
      frames += std::fabs(v);
    } else if (cmd == "seconds" && number(w[1], v)) {
      frames += std::fabs(v) / dt + 1;
    } else if (cmd == "until" && number(w.back(), v)) {
      frames += std::fabs(v) / dt + 1;
    }
    if (!(frames <= kMaxFrames)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzz::text(data, size);
  if (!affordable(input)) return -1;  // not added to the corpus
  engine::Game game(registry());
  game.setSceneLibrary(std::make_shared<engine::SceneLibrary>(registry(), DH_DATA_DIR));
  app::ScenarioRunner(game).runText(input, "fuzz.scn");
  return 0;
}
