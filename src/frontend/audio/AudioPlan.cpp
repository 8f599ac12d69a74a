/*
 * Turns the scene into one request per sound source, plus a listener pose, computed afresh on each
 * call with no state kept in between. Inactive, muted and held sources still get a request, marked
 * by a flag or a zero gain instead of being left out.
 */
#include "frontend/audio/AudioPlan.h"

#include <algorithm>

#include "engine/Builtins.h"
#include "engine/World.h"
#include "frontend/ui/FrontendSettings.h"

namespace dh::frontend {

using namespace dh::engine;

std::vector<VoiceRequest> planVoices(const World& world, const FrontendSettings& volumes,
                                     bool globalPause) {
  std::vector<VoiceRequest> out;
  for (Object* o : world.allObjects()) {
    for (const auto& c : o->components()) {
      auto* s = dynamic_cast<const SoundSourceComponent*>(c.get());
      if (!s) continue;
      VoiceRequest v;
      v.id = s;
      v.life = o->life();
      v.clip = s->clip;
      v.serial = s->playSerial;
      v.audible = o->activeInHierarchy();
      v.held = globalPause || !(s->pitch() > 0.0f);  // also catches a NaN pitch
      v.pitch = v.held ? 1.0f : s->pitch();
      const float bus = s->music ? volumes.musicVolume : volumes.effectsVolume;
      // A negative volume counts as 0. Volume 0.5, master 0.8 and music 0.5 give a gain of 0.2.
      v.gain = s->muted() ? 0.0f : std::max(0.0f, s->volume) * volumes.masterVolume * bus;
      v.loop = s->loop;
      v.spatial = s->spatial;
      v.position = o->position();
      out.push_back(std::move(v));
    }
  }
  return out;
}

ListenerPose listenerPose(const World& world) {
  ListenerPose p;
  if (Camera* cam = world.activeCamera()) {
    const Object& o = cam->owner();
    p.position = o.position();
    p.forward = o.forward();
    // Using the whole world rotation carries any roll of the camera into the listener's left and
    // right.
    p.up = rotate(o.worldRotation(), Vec3(0, 1, 0));
  }
  return p;
}

}  // namespace dh::frontend
