// What the fuzz targets share: a private scratch folder and whole-file writes. Each target is one
// LLVMFuzzerTestOneInput; the fuzz build links it with libFuzzer, the test build with a runner
// that feeds it every saved case (see replay_main.cpp).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace dh::fuzz {

// A folder of this process's own under the temp folder, made on first use and kept for the run.
inline const std::filesystem::path& scratch() {
  // Removed again when the run ends normally.
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder dir{[] {
    auto d = std::filesystem::temp_directory_path() / ("dh-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }()};
  return dir.path;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace dh::fuzz
