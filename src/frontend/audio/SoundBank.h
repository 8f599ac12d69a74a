// The game's sounds, synthesised in code when the front end starts: no sound files ship with the
// game. Every clip is 16-bit mono; the same build always makes the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh::frontend {

struct SoundClip {
  std::string name;
  bool loops = false;  // made to repeat without a seam
  std::vector<int16_t> samples;
  int sampleRate = 44100;  // the bank's own; a line's voice comes at the rate it was made

  double seconds() const;
};

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;

  // Synthesises every clip named in SoundClips.h.
  SoundBank();

  // nullptr for a name the bank does not have.
  const SoundClip* find(std::string_view name) const;
  const std::vector<SoundClip>& clips() const { return clips_; }

 private:
  std::vector<SoundClip> clips_;
};

}  // namespace dh::frontend
