// Writes recordings of the game's own sounds for the notes (docs/sounds): a sound-bank clip as
// Ogg Vorbis, cut to a few seconds.
//   sound_samples OUT.ogg CLIP [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/audio/SoundBank.h"
#include "voices/Voicing.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_samples OUT.ogg CLIP [SECONDS]\n");
    return 2;
  }
  const dh::frontend::SoundBank bank;
  const dh::frontend::SoundClip* clip = bank.find(argv[2]);
  if (!clip) {
    std::fprintf(stderr, "sound_samples: no clip %s\n", argv[2]);
    return 1;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : clip->seconds();
  std::vector<float> out;
  const size_t n = static_cast<size_t>(seconds * clip->sampleRate);
  for (size_t i = 0; i < n; ++i)  // a loop is heard round more than once
    out.push_back(clip->samples[i % clip->samples.size()] / 32768.0f);
  std::string error;
  if (!dh::voices::writeOgg(argv[1], out, clip->sampleRate, &error)) {
    std::fprintf(stderr, "sound_samples: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
