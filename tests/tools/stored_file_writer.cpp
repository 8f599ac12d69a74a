// Writes the preference and options files in a loop, as a copy of the game changing its
// settings would, or checks that such files read back whole. Driven by
// scripts/two-writer-kill.sh: two writers at once, killed at random moments.
//
//   stored_file_writer write FOLDER   (until killed)
//   stored_file_writer check FOLDER   (exit 1 when a file is broken or was set aside)
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SafeFile.h"
#ifdef DH_HAVE_FRONTEND
#include "frontend/ui/FrontendSettings.h"
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stored_file_writer write|check FOLDER\n");
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path folder = argv[2];
  const std::string prefs = (folder / "preferences.json").string();
  const std::string options = (folder / "frontend.json").string();
  if (mode == "write") {
    dh::engine::FilePreferences p(prefs);
    for (int i = 0;; ++i) {
      p.setInt("round", i);
      p.setInt("gdpr", 1);
#ifdef DH_HAVE_FRONTEND
      dh::frontend::FrontendSettings s;
      s.masterVolume = static_cast<float>(i % 100) / 100.0f;
      std::string error;
      dh::frontend::saveSettings(options, s, &error);
#endif
    }
  }
  int bad = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().string().find(".broken") != std::string::npos) {
      std::fprintf(stderr, "broken file set aside: %s\n", e.path().c_str());
      ++bad;
    }
  }
  auto whole = [&](const std::string& path) {
    dh::engine::StoredFile f = dh::engine::readStoredFile(path, "file");
    if (f.state == dh::engine::StoredFile::State::missing) return true;
    if (f.state != dh::engine::StoredFile::State::text) return false;
    try {
      std::map<std::string, int, std::less<>> ints;
      std::map<std::string, std::string, std::less<>> kept;
      dh::engine::parsePreferences(f.text, ints, kept);  // both files are JSON objects
      return !ints.empty() || !kept.empty();
    } catch (const std::exception&) {
      return false;
    }
  };
  for (const std::string& path : {prefs, options}) {
    if (!whole(path)) {
      std::fprintf(stderr, "broken or empty: %s\n", path.c_str());
      ++bad;
    }
  }
  return bad == 0 ? 0 : 1;
}
