// What every sound source of the scene should be doing this frame, worked out from the scene
// and the player's volumes; an audio back end then makes its voices match. Kept apart from
// OpenAL so the rules (mute, pitch 0 holding a sound still, the global pause, the volume
// mix) are plain code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace dh::engine {
class SoundScene;
class World;
}  // namespace dh::engine

namespace dh::frontend {

struct FrontendSettings;

struct VoiceRequest {
  const void* id = nullptr;      // the sound source; paired with `life` to spot reuse
  std::weak_ptr<Lifetime> life;  // its object's
  std::string clip;
  std::string line;      // a line's voice (VoiceLibrary) rather than a clip of the bank
  unsigned serial = 0;   // bumped on every play(); a change restarts the voice from the start
  bool audible = false;  // its object is active: an inactive one is stopped
  bool held = false;     // paused where it is (pitch 0 or the global pause), resumes later
  float gain = 0.0f;     // volume × master × music, voices or effects, 0 when muted
  float pitch = 1.0f;    // above 0 whenever `held` is false
  bool loop = false;
  bool spatial = false;
  Vec3 position{0, 0, 0};  // world frame
};

struct ListenerPose {
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 up{0, 1, 0};
  std::string reverb;  // the room around the listener (a SoundArea's name), "" for none
};

class VoiceLibrary;

// The lines on screen, for their voices: what the engine says is spoken, the clips' lengths
// (a voice ducks the music while it speaks), and the game's unscaled time now.
struct SpokenLines {
  const engine::SoundScene& lines;
  const VoiceLibrary* voices = nullptr;
  double now = 0.0;
};

// How far the music falls while a voice speaks.
inline constexpr float kMusicDuck = 0.35f;

// The sources of every object in the world, in scene order, then the voices of the lines on
// screen that no scene source speaks.
std::vector<VoiceRequest> planVoices(const engine::World& world, const FrontendSettings& volumes,
                                     bool globalPause, const SpokenLines* speech = nullptr);
// The listener rides on the active camera; without one it stands at the origin. Its reverb is
// the scene's where it stands.
ListenerPose listenerPose(const engine::World& world, const engine::SoundScene* scene = nullptr);

}  // namespace dh::frontend
