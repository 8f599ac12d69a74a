#include "frontend/audio/VoiceLibrary.h"

#include <unistd.h>
#include <vorbis/vorbisfile.h>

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
    if (std::getline(r, file, '\t') && std::getline(r, key, '\t') && std::getline(r, voice, '\t') &&
        std::getline(r, seconds, '\t'))
      lengths_[file] = std::atof(seconds.c_str());
  }
  if (lengths_.empty())
    warning_ = "no voices at " + folder_.string() + "; the lines are not spoken";
}

const SoundClip* VoiceLibrary::find(std::string_view text) {
  const std::string file = voiceClipFile(text);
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
  return ec ? fs::path("voices") : self.parent_path() / "voices";
}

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
