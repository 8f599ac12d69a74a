// The window options file: an input is the file as found at start. It is read and saved again,
// as the options menu does.
#include <filesystem>
#include <system_error>

#include "frontend/ui/FrontendSettings.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path dir = dh::fuzz::scratch() / "options";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const std::string path = (dir / "frontend.json").string();
  dh::fuzz::writeFile(path, dh::fuzz::text(data, size));
  std::string warning, error;
  auto settings = dh::frontend::loadSettings(path, &warning);
  dh::frontend::saveSettings(path, settings, &error);
  return 0;
}
