// A headless game over a data folder, with every script registered: what each benchmark plays.
#pragma once

#include <memory>

#include "core/ScriptRegistry.h"
#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "game/registerScripts.h"

namespace dh::bench {

struct Headless {
  ScriptRegistry registry;
  std::unique_ptr<engine::Game> game;

  explicit Headless(const char* dataDir = DH_DATA_DIR) {
    registerScripts(registry);
    game = std::make_unique<engine::Game>(registry);
    game->setSceneLibrary(std::make_shared<engine::SceneLibrary>(registry, dataDir));
  }
};

// One of the shipped scenes, loaded.
struct Night : Headless {
  explicit Night(const char* scene) { game->loadSceneNow(scene); }
};

}  // namespace dh::bench
