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
class World;
}

namespace dh::frontend {

struct FrontendSettings;

struct VoiceRequest {
  const void* id = nullptr;      // the sound source; paired with `life` to spot reuse
  std::weak_ptr<Lifetime> life;  // its object's
  std::string clip;
  unsigned serial = 0;   // bumped on every play(); a change restarts the voice from the start
  bool audible = false;  // its object is active: an inactive one is stopped
  bool held = false;     // paused where it is (pitch 0 or the global pause), resumes later
  float gain = 0.0f;     // volume × master × music or effects, 0 when muted
  float pitch = 1.0f;    // above 0 whenever `held` is false
  bool loop = false;
  bool spatial = false;
  Vec3 position{0, 0, 0};  // world frame
};

struct ListenerPose {
  Vec3 position{0, 0, 0};
  Vec3 forward{0, 0, 1};
  Vec3 up{0, 1, 0};
};

// The sources of every object in the world, in scene order.
std::vector<VoiceRequest> planVoices(const engine::World& world, const FrontendSettings& volumes,
                                     bool globalPause);
// The listener rides on the active camera; without one it stands at the origin.
ListenerPose listenerPose(const engine::World& world);

}  // namespace dh::frontend
