/*
 * Turns a line's text into its voice clip through the hashed file name that voiceClipFile makes.
 * The constructor loads the list's durations, and that table then decides which lines have a
 * voice. Asking for a length decodes nothing.
 */
#include "frontend/audio/VoiceLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frontend/audio/VoiceClips.h"

namespace dh::frontend {

namespace fs = std::filesystem;

VoiceLibrary::VoiceLibrary(fs::path folder) : folder_(std::move(folder)) {
  std::ifstream in(folder_ / kVoiceManifest);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream r(row);
    std::string file, key, voice, seconds;
    // A row with fewer than four fields is skipped; a repeated file keeps its last length.
    if (std::getline(r, file, '\t') && std::getline(r, key, '\t') && std::getline(r, voice, '\t') &&
        std::getline(r, seconds, '\t'))
      lengths_[file] = std::atof(seconds.c_str());
  }
  if (lengths_.empty())
    warning_ = "no voices at " + folder_.string() + "; the lines are not spoken";
}

// The library owns the clip and never drops an entry, so the pointer lasts as long as the library.
const SoundClip* VoiceLibrary::find(std::string_view text) {
  const std::string file = voiceClipFile(text);
  // A stored null counts as found: that clip failed to decode earlier.
  if (auto it = decoded_.find(file); it != decoded_.end()) return it->second.get();
  if (!lengths_.count(file)) return nullptr;
  auto clip = std::make_unique<SoundClip>();
  clip->name = file;
  if (!decodeOggVorbis(folder_ / file, *clip)) clip.reset();
  // A clip that cannot be read stays silent; it is not tried again.
  return (decoded_[file] = std::move(clip)).get();
}

double VoiceLibrary::seconds(std::string_view text) const {
  auto it = lengths_.find(voiceClipFile(text));
  return it == lengths_.end() ? 0.0 : it->second;
}

fs::path VoiceLibrary::besideProgram() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // This fallback is relative, so it depends on the working directory.
  if (ec) return fs::path("voices");
  const fs::path beside = self.parent_path() / "voices";
  // Installed, the program is in /usr/games and its voices with its data in
  // /usr/share/games/drubos-hotel.
  const fs::path installed =
      self.parent_path() / ".." / "share" / "games" / "drubos-hotel" / "voices";
  // With neither folder there, the path beside the program is still returned.
  if (!fs::is_directory(beside, ec) && fs::is_directory(installed, ec)) return installed;
  return beside;
}

}  // namespace dh::frontend
