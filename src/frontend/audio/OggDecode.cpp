/*
 * Decodes a whole Ogg Vorbis file into mono 16-bit samples, mixing its channels down by averaging
 * them.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "frontend/audio/VoiceLibrary.h"

namespace dh::frontend {

namespace fs = std::filesystem;

// On false, `out` may already hold the rate and part of the samples, so callers must go by the
// result.
bool decodeOggVorbis(const fs::path& file, SoundClip& out) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    ov_clear(&vf);
    return false;
  }
  const int channels = info->channels;
  out.sampleRate = static_cast<int>(info->rate);
  out.samples.clear();
  // A line is seconds long; anything past ten minutes is not one of ours.
  const size_t limit = static_cast<size_t>(out.sampleRate) * 600;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return false;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i) {
      float s = 0;
      for (int c = 0; c < channels; ++c) s += pcm[c][i];
      // Stereo values 0.5 and -0.1 average to 0.2, stored as 6553; the clamp keeps loud peaks from
      // overflowing 16 bits.
      s = std::clamp(s / static_cast<float>(channels), -1.0f, 1.0f);
      out.samples.push_back(static_cast<int16_t>(s * 32767.0f));
    }
    if (out.samples.size() > limit) {
      ov_clear(&vf);
      return false;
    }
  }
  ov_clear(&vf);
  return !out.samples.empty();
}

}  // namespace dh::frontend
