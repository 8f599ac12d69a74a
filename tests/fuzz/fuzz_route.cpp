// The route parser and its player's verbs: an input is a route file, played in a game with no
// scene loaded (the parser and the verbs' words are the target, not the walk). The route's own
// frame budget bounds the cost of a run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Autopilot.h"
#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "fuzz/FuzzRegistry.h"

using namespace dh;

namespace {

using fuzz::registry;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // One game for the run: building its physics world costs a hundred times a route's parse.
  // No scene is ever loaded into it (a route cannot load one), and each input starts with
  // nothing held.
  static engine::Game game(registry());
  static const bool ready = [] {
    game.setSceneLibrary(std::make_shared<engine::SceneLibrary>(registry(), DH_DATA_DIR));
    return true;
  }();
  (void)ready;
  auto& in = game.inputState();
  for (size_t k = 0; k < in.down.size(); ++k)
    if (in.down[k]) in.release(static_cast<Key>(k));
  in.axes.clear();
  app::Autopilot pilot(game);
  pilot.setFrameBudget(60);
  pilot.runText(input, "fuzz.route");
  return 0;
}
