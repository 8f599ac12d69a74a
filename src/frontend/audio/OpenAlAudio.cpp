#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "core/Printable.h"
#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SoundBank.h"

namespace dh::frontend {

namespace {

// Distances in metres: full volume within a couple of steps, fading with the corridor.
constexpr float kReferenceDistance = 1.5f, kMaxDistance = 40.0f;
// OpenAL wants a pitch above 0; a held voice is paused instead of slowed to nothing.
constexpr float kMinPitch = 0.01f, kMaxPitch = 8.0f;

// Our frame is left-handed (+z forward); OpenAL's is right-handed, so z flips.
void toAl(Vec3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

bool sameLife(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
  return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

class NullAudio final : public AudioBackend {
 public:
  void update(const std::vector<VoiceRequest>&, const ListenerPose&) override {}
  bool silent() const override { return true; }
  int playingVoices() const override { return 0; }
};

class OpenAlAudio final : public AudioBackend {
 public:
  OpenAlAudio(ALCdevice* device, ALCcontext* context, const SoundBank& bank, bool loopback)
      : device_(device), context_(context), loopback_(loopback) {
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (const auto& clip : bank.clips()) {
      ALuint buffer = 0;
      alGenBuffers(1, &buffer);
      alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                   static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
                   SoundBank::kSampleRate);
      buffers_[clip.name] = buffer;
    }
    if (loopback_)
      render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
          alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
  }

  ~OpenAlAudio() override {
    alcMakeContextCurrent(context_);
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool silent() const override { return false; }

  int playingVoices() const override {
    int n = 0;
    for (const auto& [id, v] : voices_) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) ++n;
    }
    return n;
  }

  bool render(int16_t* out, int frames) override {
    if (!render_) return false;
    render_(device_, out, frames);
    return true;
  }

  void update(const std::vector<VoiceRequest>& requests, const ListenerPose& listener) override {
    alcMakeContextCurrent(context_);
    ALfloat pos[3], orient[6];
    toAl(listener.position, pos);
    toAl(listener.forward, orient);
    toAl(listener.up, orient + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orient);

    std::set<const void*> seen;
    for (const auto& r : requests) {
      seen.insert(r.id);
      auto it = voices_.find(r.id);
      // The same address on a new object is a new source, not the old one come back.
      if (it != voices_.end() && sameLife(it->second.life, r.life)) {
        apply(it->second, r, false);
        continue;
      }
      if (it != voices_.end()) {
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
      }
      Voice v;
      alGenSources(1, &v.source);
      v.life = r.life;
      v.serial = r.serial;
      auto& placed = voices_[r.id] = v;
      // A source already played before its first frame here (play on load) starts now.
      apply(placed, r, r.serial > 0);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (seen.count(it->first)) {
        ++it;
        continue;
      }
      alDeleteSources(1, &it->second.source);
      it = voices_.erase(it);
    }
  }

 private:
  struct Voice {
    ALuint source = 0;
    std::weak_ptr<Lifetime> life;
    unsigned serial = 0;
    std::string clip;
    bool pending = false;  // asked to start, waiting for the hold to lift
  };

  void apply(Voice& v, const VoiceRequest& r, bool start) {
    if (r.serial != v.serial) start = true;
    v.serial = r.serial;
    if (start) {
      alSourceStop(v.source);
      const ALuint buffer = bufferFor(r.clip);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourceRewind(v.source);
      v.clip = r.clip;
      v.pending = buffer != 0;
    }
    alSourcef(v.source, AL_GAIN, std::min(r.gain, 4.0f));
    alSourcef(v.source, AL_PITCH, std::clamp(r.pitch, kMinPitch, kMaxPitch));
    alSourcei(v.source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
    if (r.spatial) {
      ALfloat p[3];
      toAl(r.position, p);
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(v.source, AL_POSITION, p);
      alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
      alSourcef(v.source, AL_MAX_DISTANCE, kMaxDistance);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      const ALfloat zero[3] = {0, 0, 0};
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcefv(v.source, AL_POSITION, zero);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }

    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (!r.audible) {
      if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.source);
      v.pending = false;
    } else if (r.held) {
      if (state == AL_PLAYING) alSourcePause(v.source);
    } else if (v.pending && state != AL_PLAYING) {
      alSourcePlay(v.source);
      v.pending = false;
    } else if (state == AL_PAUSED) {
      alSourcePlay(v.source);  // resumes where it was held
    }
  }

  ALuint bufferFor(const std::string& clip) {
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    if (!clip.empty() && warned_.insert(clip).second)
      std::fprintf(stderr, "drubos-hotel: no sound named \"%s\" in the sound bank\n",
                   printableText(shortened(clip)).c_str());
    return 0;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  bool loopback_;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  std::map<std::string, ALuint> buffers_;
  std::map<const void*, Voice> voices_;
  std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudio() { return std::make_unique<NullAudio>(); }

std::unique_ptr<AudioBackend> makeOpenAlAudio(const SoundBank& bank, std::string* warning) {
  // The library's own error lines would repeat what the one warning below says.
  if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
  // The sound library's ALSA probing writes its own error lines ("ALSA lib ...") straight to
  // stderr on a machine without a sound card: stderr goes to /dev/null while it opens the device.
  ALCdevice* device = nullptr;
  {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    device = alcOpenDevice(nullptr);
    std::fflush(stderr);
    if (saved >= 0) {
      dup2(saved, STDERR_FILENO);
      close(saved);
    }
    if (null >= 0) close(null);
  }
  if (!device) {
    if (warning) *warning = "no audio device; the game runs silent";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (warning) *warning = "the audio device could not be set up; the game runs silent";
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, bank, false);
}

std::unique_ptr<AudioBackend> makeLoopbackAudio(const SoundBank& bank, int sampleRate,
                                                std::string* warning) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (warning) *warning = "OpenAL has no loopback device";
    return nullptr;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* device = open ? open(nullptr) : nullptr;
  if (!device) {
    if (warning) *warning = "the loopback device could not be opened";
    return nullptr;
  }
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (!context) {
    alcCloseDevice(device);
    if (warning) *warning = "the loopback device refused 16-bit stereo";
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, bank, true);
}

}  // namespace dh::frontend
