/*
 * Plays each frame's voice requests through OpenAL, keeping one OpenAL source per request id from
 * frame to frame. update moves the listener, changes the room's reverb when its name changes,
 * brings each source into line through apply, and deletes the sources that no request named. Bank
 * clips become buffers at construction, spoken lines when first needed. The factory functions open
 * a device and context and hand both to the back end, which closes them when destroyed.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <type_traits>

#include "core/Printable.h"
#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/audio/VoiceLibrary.h"

namespace dh::frontend {

namespace {

// Distances in metres: full volume within a couple of steps, fading with the corridor.
constexpr float kReferenceDistance = 1.5f, kMaxDistance = 40.0f;
// OpenAL wants a pitch above 0; a held voice is paused instead of slowed to nothing.
constexpr float kMinPitch = 0.01f, kMaxPitch = 8.0f;

// Our frame is left-handed (+z forward); OpenAL's is right-handed, so z flips.
void toAl(Vec3 v, ALfloat out[3]) {
  // The default forward (0, 0, 1) becomes (0, 0, -1), the direction an OpenAL listener faces by
  // default.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// Compares the owners behind two weak pointers without locking them: they share one when neither
// orders before the other. Two empty pointers would pass that test too, so the expired check
// rejects them. A request therefore needs a live `life` to keep its voice from one frame to the
// next.
bool sameLife(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
  return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// The rooms the scenes name (SoundArea's reverb) as the library's presets.
const EFXEAXREVERBPROPERTIES* reverbPreset(const std::string& name) {
  static const EFXEAXREVERBPROPERTIES hall = EFX_REVERB_PRESET_STONEROOM,
                                      corridor = EFX_REVERB_PRESET_HALLWAY,
                                      bathroom = EFX_REVERB_PRESET_BATHROOM,
                                      room = EFX_REVERB_PRESET_LIVINGROOM,
                                      stairs = EFX_REVERB_PRESET_STONECORRIDOR;
  if (name == "hall") return &hall;
  if (name == "corridor") return &corridor;
  if (name == "bathroom") return &bathroom;
  if (name == "room") return &room;
  if (name == "stairs") return &stairs;
  return nullptr;  // outside, or nowhere named: dry
}

// The effects extension's functions, looked up once a device has it.
struct Efx {
  LPALGENEFFECTS genEffects = nullptr;
  LPALDELETEEFFECTS deleteEffects = nullptr;
  LPALEFFECTI effecti = nullptr;
  LPALEFFECTF effectf = nullptr;
  LPALEFFECTFV effectfv = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti = nullptr;

  // Needs a current context, since alGetProcAddress looks functions up through it. The chain stops
  // at the first missing function; the caller then makes no slot, and the pointers already filled
  // go unused.
  bool load(ALCdevice* device) {
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) return false;
    auto get = [](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(alGetProcAddress(name));
      return fn != nullptr;
    };
    return get(genEffects, "alGenEffects") && get(deleteEffects, "alDeleteEffects") &&
           get(effecti, "alEffecti") && get(effectf, "alEffectf") && get(effectfv, "alEffectfv") &&
           get(genSlots, "alGenAuxiliaryEffectSlots") &&
           get(deleteSlots, "alDeleteAuxiliaryEffectSlots") && get(sloti, "alAuxiliaryEffectSloti");
  }
};

// Accepts every plan and drops it; render keeps the base class's false.
class NullAudio final : public AudioBackend {
 public:
  void update(const std::vector<VoiceRequest>&, const ListenerPose&) override {}
  bool silent() const override { return true; }
  int playingVoices() const override { return 0; }
};

// Owns the device and context it is given, but not the voice library. The bank is only read during
// construction.
class OpenAlAudio final : public AudioBackend {
 public:
  OpenAlAudio(ALCdevice* device, ALCcontext* context, const SoundBank& bank, VoiceLibrary* voices,
              bool loopback)
      : device_(device), context_(context), lines_(voices), loopback_(loopback) {
    // OpenAL calls act on the current context, so this comes before the first of them.
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (const auto& clip : bank.clips()) {
      ALuint buffer = 0;
      alGenBuffers(1, &buffer);
      // The size is in bytes, and OpenAL copies the samples, so the bank's memory is not needed
      // afterwards.
      alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                   static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
      buffers_[clip.name] = buffer;
    }
    // On an ordinary device render_ stays null, which is how render knows to return false.
    if (loopback_)
      render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
          alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    // One reverb for the room the listener is in; every source sends to it.
    if (efx_.load(device_)) {
      efx_.genSlots(1, &slot_);
      efx_.genEffects(1, &effect_);
      efx_.effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
      // An error here is taken to mean that the fuller EAX reverb is not available; the standard
      // one takes its place, and setReverb then uses the shorter set of parameters.
      if (alGetError() != AL_NO_ERROR) {
        efx_.effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        eax_ = false;
      }
    }
  }

  ~OpenAlAudio() override {
    // The order matters: OpenAL refuses to delete a buffer or an effect slot that a source still
    // uses, so the sources go first. The context must stop being current before it is destroyed,
    // and the device closes last.
    alcMakeContextCurrent(context_);
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [name, b] : buffers_) alDeleteBuffers(1, &b);
    // Lines without a voice are stored as buffer 0, which alDeleteBuffers ignores.
    for (auto& [name, b] : lineBuffers_) alDeleteBuffers(1, &b);
    if (slot_) efx_.deleteSlots(1, &slot_);
    if (effect_) efx_.deleteEffects(1, &effect_);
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

  // `out` must have room for two samples per frame: 480 frames fill 960 values.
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
    // reverbSet_ lets the first frame through even when the room's name is empty, as reverb_ is at
    // the start.
    if (listener.reverb != reverb_ || !reverbSet_) setReverb(listener.reverb);

    std::set<const void*> seen;
    for (const auto& r : requests) {
      seen.insert(r.id);
      auto it = voices_.find(r.id);
      // The same address on a new object is a new source, not the old one come back.
      if (it != voices_.end() && sameLife(it->second.life, r.life)) {
        // Passing false leaves the decision to restart to a change of serial.
        apply(it->second, r, false);
        continue;
      }
      if (it != voices_.end()) {
        alDeleteSources(1, &it->second.source);
        voices_.erase(it);
      }
      Voice v;
      alGenSources(1, &v.source);
      if (slot_)
        alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot_), 0,
                   AL_FILTER_NULL);
      v.life = r.life;
      v.serial = r.serial;
      // apply must work on the copy in the map, or the clip and pending state it records would be
      // lost. The serial is already equal here, so only the flag below can start the voice: serial
      // 3 on first sight plays at once, while serial 0 waits for the first play.
      auto& placed = voices_[r.id] = v;
      // A source already played before its first frame here (play on load) starts now.
      apply(placed, r, r.serial > 0);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (seen.count(it->first)) {
        ++it;
        continue;
      }
      // Deleting a source that is playing also stops it, so a voice ends in the first frame whose
      // plan leaves it out.
      alDeleteSources(1, &it->second.source);
      it = voices_.erase(it);
    }
  }

 private:
  // What was last applied to a source, so that apply can tell what has changed.
  struct Voice {
    ALuint source = 0;
    std::weak_ptr<Lifetime> life;
    unsigned serial = 0;
    std::string clip, line;
    bool pending = false;  // asked to start, waiting for the hold to lift
  };

  // Works in three steps: settle the buffer, set the gain, pitch and position, then move the
  // source to playing, paused or stopped. The last step relies on the `pending` flag left by the
  // first.
  void apply(Voice& v, const VoiceRequest& r, bool start) {
    if (r.serial != v.serial) start = true;
    v.serial = r.serial;
    if (!start && (r.clip != v.clip || r.line != v.line)) {
      // The same source with another clip (footsteps onto another floor): it goes on sounding
      // with the new one if it was sounding.
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      // A voice still waiting for a hold to lift counts as sounding; otherwise a change of clip
      // during a pause would cancel its start.
      const bool sounding = v.pending || state == AL_PLAYING || state == AL_PAUSED;
      // OpenAL does not allow the buffer of a playing or paused source to be changed, so it is
      // stopped first. The new clip then begins from its start.
      alSourceStop(v.source);
      const ALuint buffer = bufferFor(r);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      v.clip = r.clip;
      v.line = r.line;
      v.pending = sounding && buffer != 0;
    }
    if (start) {
      alSourceStop(v.source);
      const ALuint buffer = bufferFor(r);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      alSourceRewind(v.source);
      v.clip = r.clip;
      v.line = r.line;
      // Without a buffer there is nothing to play, so the voice stays silent until another start
      // or clip change.
      v.pending = buffer != 0;
    }
    alSourcef(v.source, AL_GAIN, std::min(r.gain, 4.0f));
    // Pitch 20 plays as 8, and 0.001 as 0.01.
    alSourcef(v.source, AL_PITCH, std::clamp(r.pitch, kMinPitch, kMaxPitch));
    alSourcei(v.source, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
    if (r.spatial) {
      ALfloat p[3];
      toAl(r.position, p);
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
      alSourcefv(v.source, AL_POSITION, p);
      // With inverse distance and a rolloff of 1, gain is 1.5 / distance beyond the reference:
      // full up to 1.5 m, half at 3 m. Past 40 m it stays at about 0.04 instead of falling to
      // nothing.
      alSourcef(v.source, AL_REFERENCE_DISTANCE, kReferenceDistance);
      alSourcef(v.source, AL_MAX_DISTANCE, kMaxDistance);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
      const ALfloat zero[3] = {0, 0, 0};
      // Placed on the listener itself with no rolloff, so moving the camera changes neither its
      // loudness nor its direction.
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSourcefv(v.source, AL_POSITION, zero);
      alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }

    ALint state = 0;
    // Read again here because the steps above may have stopped the source.
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (!r.audible) {
      if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(v.source);
      // Dropping the start as well means that a source which becomes audible again stays quiet
      // until its serial changes.
      v.pending = false;
    } else if (r.held) {
      // `pending` is left alone, so a play asked for during the global pause begins once the pause
      // ends.
      if (state == AL_PLAYING) alSourcePause(v.source);
    } else if (v.pending && state != AL_PLAYING) {
      alSourcePlay(v.source);
      v.pending = false;
    } else if (state == AL_PAUSED) {
      alSourcePlay(v.source);  // resumes where it was held
    }
  }

  // A line takes precedence over a clip. An unknown clip gives 0, which apply treats as silence.
  ALuint bufferFor(const VoiceRequest& r) {
    if (!r.line.empty()) return lineBuffer(r.line);
    const std::string& clip = r.clip;
    auto it = buffers_.find(clip);
    if (it != buffers_.end()) return it->second;
    // insert reports true only for a new name, so a missing sound is reported once rather than
    // every frame. An empty name gives no message.
    if (!clip.empty() && warned_.insert(clip).second)
      std::fprintf(stderr, "drubos-hotel: no sound named \"%s\" in the sound bank\n",
                   printableText(shortened(clip)).c_str());
    return 0;
  }

  // A line's voice, made into a buffer the first time it is spoken; 0 for a line without one.
  ALuint lineBuffer(const std::string& text) {
    auto it = lineBuffers_.find(text);
    if (it != lineBuffers_.end()) return it->second;
    ALuint buffer = 0;
    // The 0 for a line without a voice is cached too, so the library is asked only once per text.
    if (const SoundClip* clip = lines_ ? lines_->find(text) : nullptr) {
      alGenBuffers(1, &buffer);
      alBufferData(buffer, AL_FORMAT_MONO16, clip->samples.data(),
                   static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    }
    return lineBuffers_[text] = buffer;
  }

  void setReverb(const std::string& name) {
    reverb_ = name;
    reverbSet_ = true;
    // The name is recorded before this return, so a device without effects does not come back here
    // each frame.
    if (!slot_) return;
    const EFXEAXREVERBPROPERTIES* p = reverbPreset(name);
    if (!p) {
      // The sources keep sending to the slot, but an empty slot adds nothing to the sound.
      efx_.sloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
      return;
    }
    if (eax_) {
      efx_.effectf(effect_, AL_EAXREVERB_DENSITY, p->flDensity);
      efx_.effectf(effect_, AL_EAXREVERB_DIFFUSION, p->flDiffusion);
      efx_.effectf(effect_, AL_EAXREVERB_GAIN, p->flGain);
      efx_.effectf(effect_, AL_EAXREVERB_GAINHF, p->flGainHF);
      efx_.effectf(effect_, AL_EAXREVERB_GAINLF, p->flGainLF);
      efx_.effectf(effect_, AL_EAXREVERB_DECAY_TIME, p->flDecayTime);
      efx_.effectf(effect_, AL_EAXREVERB_DECAY_HFRATIO, p->flDecayHFRatio);
      efx_.effectf(effect_, AL_EAXREVERB_DECAY_LFRATIO, p->flDecayLFRatio);
      efx_.effectf(effect_, AL_EAXREVERB_REFLECTIONS_GAIN, p->flReflectionsGain);
      efx_.effectf(effect_, AL_EAXREVERB_REFLECTIONS_DELAY, p->flReflectionsDelay);
      efx_.effectfv(effect_, AL_EAXREVERB_REFLECTIONS_PAN, p->flReflectionsPan);
      efx_.effectf(effect_, AL_EAXREVERB_LATE_REVERB_GAIN, p->flLateReverbGain);
      efx_.effectf(effect_, AL_EAXREVERB_LATE_REVERB_DELAY, p->flLateReverbDelay);
      efx_.effectfv(effect_, AL_EAXREVERB_LATE_REVERB_PAN, p->flLateReverbPan);
      efx_.effectf(effect_, AL_EAXREVERB_ECHO_TIME, p->flEchoTime);
      efx_.effectf(effect_, AL_EAXREVERB_ECHO_DEPTH, p->flEchoDepth);
      efx_.effectf(effect_, AL_EAXREVERB_MODULATION_TIME, p->flModulationTime);
      efx_.effectf(effect_, AL_EAXREVERB_MODULATION_DEPTH, p->flModulationDepth);
      efx_.effectf(effect_, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p->flAirAbsorptionGainHF);
      efx_.effectf(effect_, AL_EAXREVERB_HFREFERENCE, p->flHFReference);
      efx_.effectf(effect_, AL_EAXREVERB_LFREFERENCE, p->flLFReference);
      efx_.effectf(effect_, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p->flRoomRolloffFactor);
      efx_.effecti(effect_, AL_EAXREVERB_DECAY_HFLIMIT, p->iDecayHFLimit);
    } else {
      // The standard reverb has no low-frequency, panning, echo or modulation settings, so those
      // parts of the preset are left out.
      efx_.effectf(effect_, AL_REVERB_DENSITY, p->flDensity);
      efx_.effectf(effect_, AL_REVERB_DIFFUSION, p->flDiffusion);
      efx_.effectf(effect_, AL_REVERB_GAIN, p->flGain);
      efx_.effectf(effect_, AL_REVERB_GAINHF, p->flGainHF);
      efx_.effectf(effect_, AL_REVERB_DECAY_TIME, p->flDecayTime);
      efx_.effectf(effect_, AL_REVERB_DECAY_HFRATIO, p->flDecayHFRatio);
      efx_.effectf(effect_, AL_REVERB_REFLECTIONS_GAIN, p->flReflectionsGain);
      efx_.effectf(effect_, AL_REVERB_REFLECTIONS_DELAY, p->flReflectionsDelay);
      efx_.effectf(effect_, AL_REVERB_LATE_REVERB_GAIN, p->flLateReverbGain);
      efx_.effectf(effect_, AL_REVERB_LATE_REVERB_DELAY, p->flLateReverbDelay);
      efx_.effectf(effect_, AL_REVERB_AIR_ABSORPTION_GAINHF, p->flAirAbsorptionGainHF);
      efx_.effectf(effect_, AL_REVERB_ROOM_ROLLOFF_FACTOR, p->flRoomRolloffFactor);
      efx_.effecti(effect_, AL_REVERB_DECAY_HFLIMIT, p->iDecayHFLimit);
    }
    // The slot takes a copy of the effect as it is now.
    efx_.sloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
  }

  ALCdevice* device_;
  ALCcontext* context_;
  VoiceLibrary* lines_;
  bool loopback_;
  Efx efx_;
  // 0 means the device has no usable effects, and the reverb steps are skipped.
  ALuint slot_ = 0, effect_ = 0;
  bool eax_ = true, reverbSet_ = false;
  std::string reverb_;
  std::map<std::string, ALuint> lineBuffers_;
  LPALCRENDERSAMPLESSOFT render_ = nullptr;
  std::map<std::string, ALuint> buffers_;
  // Keyed by request id; the pointers are only compared, never followed.
  std::map<const void*, Voice> voices_;
  std::set<std::string> warned_;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudio() { return std::make_unique<NullAudio>(); }

std::unique_ptr<AudioBackend> makeOpenAlAudio(const SoundBank& bank, VoiceLibrary* voices,
                                              std::string* warning) {
  // The library's own error lines would repeat what the one warning below says.
  if (!std::getenv("ALSOFT_LOGLEVEL")) setenv("ALSOFT_LOGLEVEL", "0", 0);
  // The sound library's ALSA probing writes its own error lines ("ALSA lib ...") straight to
  // stderr on a machine without a sound card: stderr goes to /dev/null while it opens the device.
  ALCdevice* device = nullptr;
  {
    // Flushed before the switch so that earlier text still reaches the real stderr, and again
    // before switching back so that buffered library output does not. The redirection covers the
    // whole process: anything another thread writes to stderr meanwhile is lost.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only if the old stderr was saved, since it could not be restored otherwise.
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
    // A context must be destroyed before its device is closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (warning) *warning = "the audio device could not be set up; the game runs silent";
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, bank, voices, false);
}

std::unique_ptr<AudioBackend> makeLoopbackAudio(const SoundBank& bank, int sampleRate,
                                                std::string* warning, VoiceLibrary* voices) {
  // Asked without a device, because the function that opens a loopback device has to be found
  // before one exists.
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
  // Pairs of key and value, ended by 0. Stereo shorts match the int16_t buffer that render fills,
  // at 4 bytes per frame.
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
  // The constructor makes the context current, and `true` has it look up the function that render
  // needs.
  return std::make_unique<OpenAlAudio>(device, context, bank, voices, true);
}

}  // namespace dh::frontend
