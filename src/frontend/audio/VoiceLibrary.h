// The lines' voices, as the build made them (src/voices): one Ogg Vorbis clip a line in a
// folder, named by the line's text (VoiceClips.h), with their list. Clips are decoded the first
// time their line is spoken and kept. A game without the folder (a data folder from elsewhere)
// speaks no line and says so once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/audio/SoundBank.h"

namespace dh::frontend {

class VoiceLibrary {
 public:
  // Reads the folder's list; without one every line is silent and `warning()` says why.
  explicit VoiceLibrary(std::filesystem::path folder);

  bool available() const { return !lengths_.empty(); }
  // Empty when the clips are there.
  const std::string& warning() const { return warning_; }
  size_t size() const { return lengths_.size(); }

  // The clip of the line, decoded on first use; nullptr for a line the build did not voice or a
  // clip that cannot be read.
  const SoundClip* find(std::string_view text);
  // How long the line's voice lasts, from the list; 0 for a line without one.
  double seconds(std::string_view text) const;

  // The build's voices: `voices/` beside the running program.
  static std::filesystem::path besideProgram();

 private:
  std::filesystem::path folder_;
  std::map<std::string, double, std::less<>> lengths_;                      // clip file -> seconds
  std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> decoded_;  // by file
  std::string warning_;
};

// Decodes an Ogg Vorbis file to 16-bit mono (channels mixed down); false if it cannot be read.
bool decodeOggVorbis(const std::filesystem::path& file, SoundClip& out);

}  // namespace dh::frontend
