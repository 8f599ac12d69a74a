// The sound output behind one small interface: OpenAL Soft when there is a device, a silent
// stand-in when there is none (or in a headless run), and OpenAL's loopback device for tests,
// which mixes on demand into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/audio/AudioPlan.h"

namespace dh::frontend {

class SoundBank;
class VoiceLibrary;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Makes the voices match this frame's plan: starts, restarts, holds, resumes, stops and
  // forgets voices, and moves the listener.
  virtual void update(const std::vector<VoiceRequest>& voices, const ListenerPose& listener) = 0;
  virtual bool silent() const = 0;
  // Voices currently sounding (not held, not finished); for tests and the debug overlay.
  virtual int playingVoices() const = 0;
  // Only the loopback device renders on request: `frames` stereo frames of 16-bit samples.
  virtual bool render(int16_t* /*out*/, int /*frames*/) { return false; }
};

std::unique_ptr<AudioBackend> makeSilentAudio();

// The default output device. Returns nullptr and a one-line `warning` when there is no device
// or it cannot be set up; the caller then runs with the silent stand-in. The lines' voices come
// from `voices` (may be null: no line is spoken); it must outlive the back end.
std::unique_ptr<AudioBackend> makeOpenAlAudio(const SoundBank& bank, VoiceLibrary* voices,
                                              std::string* warning);

// A device that plays into memory at `sampleRate`, stereo; nullptr (with `warning`) if the
// OpenAL library lacks loopback support.
std::unique_ptr<AudioBackend> makeLoopbackAudio(const SoundBank& bank, int sampleRate,
                                                std::string* warning,
                                                VoiceLibrary* voices = nullptr);

}  // namespace dh::frontend
