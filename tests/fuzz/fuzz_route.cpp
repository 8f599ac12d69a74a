// The route parser and its player's verbs: an input is a route file, played from the launch
// scene's place in a game with no scene loaded (the parser and the verbs' words are the target,
// not the walk). The route's own frame budget bounds the cost of a run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Autopilot.h"
#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "game/registerScripts.h"

using namespace dh;

namespace {

const ScriptRegistry& registry() {
  static const ScriptRegistry r = [] {
    ScriptRegistry reg;
    registerScripts(reg);
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  engine::Game game(registry());
  game.setSceneLibrary(std::make_shared<engine::SceneLibrary>(registry(), DH_DATA_DIR));
  app::Autopilot pilot(game);
  pilot.setFrameBudget(600);
  pilot.runText(input, "fuzz.route");
  return 0;
}
