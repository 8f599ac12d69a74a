// A checkpoint checked against scene data: an input is a scene file, then a NUL byte and the
// checkpoint file naming it (as "Night") or any other scene. The menu asks which night can be
// continued (reading the scene's settings outside its load), continues it, and plays two
// frames. Anything but a SceneError is a finding.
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
    fs::path d = fuzz::scratch() / "checkpoint-data";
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::text(data, size);
  const auto nul = input.find('\0');
  const fs::path& dir = dataDir();
  fuzz::writeFile(dir / "scenes" / "Night.json", input.substr(0, nul));
  const fs::path state = fuzz::scratch() / "checkpoint-state";
  std::error_code ec;
  fs::remove_all(state, ec);
  fs::create_directories(state);
  if (nul != std::string::npos) fuzz::writeFile(state / "checkpoint.json", input.substr(nul + 1));

  engine::GameServices services;
  services.checkpointFile = (state / "checkpoint.json").string();
  engine::Game game(fuzz::registry(), std::move(services));
  game.setSceneLibrary(std::make_shared<engine::SceneLibrary>(fuzz::registry(), dir.string()));
  if (game.progress().savedScene().empty()) return 0;
  game.progress().continueSaved();
  for (int i = 0; i < 2 && !game.quitRequested(); ++i) game.step(1.0 / 60.0);
  return 0;
}
