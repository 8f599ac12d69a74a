// The checkpoint file: an input is the file as found at start. It is read as the main menu reads
// it, continued from when it can be, and a night saved over it, as the game does. The scenes a
// checkpoint may name are a fixed few here; fuzz-checkpoint_scene varies them.
#include <filesystem>
#include <system_error>

#include "core/Flags.h"
#include "engine/prefs/Checkpoint.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = dh::fuzz::scratch() / "checkpoint";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string path = (dir / "checkpoint.json").string();
  dh::fuzz::writeFile(path, dh::fuzz::text(data, size));
  dh::Flags flags;
  std::string loaded;
  {
    dh::engine::CheckpointStore store(
        path, flags,
        [](const std::string& scene) { return scene == "FirstNight" || scene == "FifthNight"; },
        [&](const std::string& scene) { loaded = scene; });
    if (!store.savedScene().empty()) store.continueSaved();
    store.save("FirstNight");
  }
  // What was saved reads back.
  std::string why;
  dh::engine::parseCheckpoint(
      dh::engine::checkpointText("FirstNight", flags),
      [](const std::string& s) { return s == "FirstNight"; }, &why);
  return 0;
}
