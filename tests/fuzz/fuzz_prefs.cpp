// The preferences file: an input is the file as found at start. It is read, one value is stored
// (a save), and everything is wiped, as the game does.
#include <filesystem>
#include <system_error>

#include "engine/prefs/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = dh::fuzz::scratch() / "prefs";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  dh::fuzz::writeFile(dir / "preferences.json", dh::fuzz::text(data, size));
  {
    dh::engine::FilePreferences prefs((dir / "preferences.json").string());
    prefs.getInt("gdpr");
    prefs.setInt("gdpr", 1);
    prefs.deleteAll();
  }
  return 0;
}
