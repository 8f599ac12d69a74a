// The scene and prefab loader: an input is a scene file, optionally followed by a NUL byte and a
// prefab file the scene can use as "fuzz". The real prefabs sit beside it, so the real scenes
// (the seeds) load as they do in the game. A scene that loads is built and runs two frames, so
// its colliders and movers reach the physics world. Anything but a SceneError is a finding.
#include <filesystem>
#include <system_error>

#include "engine/Game.h"
#include "engine/scene/SceneLibrary.h"
#include "fuzz/FuzzRegistry.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using namespace dh;

namespace {

const fs::path& dataDir() {
  static const fs::path dir = [] {
    fs::path d = fuzz::scratch() / "scene-data";
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "prefabs");
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(DH_DATA_DIR) / "prefabs", ec))
      fs::copy_file(e.path(), d / "prefabs" / e.path().filename(),
                    fs::copy_options::overwrite_existing, ec);
    return d;
  }();
  return dir;
}

using fuzz::registry;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = fuzz::text(data, size);
  const fs::path& dir = dataDir();
  auto nul = input.find('\0');
  fuzz::writeFile(dir / "scenes" / "Fuzz.json", input.substr(0, nul));
  std::error_code ec;
  if (nul == std::string::npos)
    fs::remove(dir / "prefabs" / "fuzz.json", ec);
  else
    fuzz::writeFile(dir / "prefabs" / "fuzz.json", input.substr(nul + 1));

  engine::Game game(registry());
  game.setSceneLibrary(std::make_shared<engine::SceneLibrary>(registry(), dir.string()));
  try {
    game.loadSceneNow("Fuzz");
  } catch (const engine::SceneError&) {
    return 0;
  }
  for (int i = 0; i < 2 && !game.quitRequested(); ++i) game.step(1.0 / 60.0);
  return 0;
}
