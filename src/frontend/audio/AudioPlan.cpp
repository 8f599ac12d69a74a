/*
 * Works out, without keeping anything between calls, what a back end should be playing. planVoices
 * first settles whether a line is being spoken, because that lowers the gain of the music requests
 * built afterwards, then turns sound components and the remaining lines into requests.
 * listenerPose supplies the ear those requests are heard from.
 */
#include "frontend/audio/AudioPlan.h"

#include <algorithm>

#include "engine/Builtins.h"
#include "engine/SoundScene.h"
#include "engine/World.h"
#include "frontend/audio/VoiceLibrary.h"
#include "frontend/ui/FrontendSettings.h"

namespace dh::frontend {

using namespace dh::engine;

std::vector<VoiceRequest> planVoices(const World& world, const FrontendSettings& volumes,
                                     bool globalPause, const SpokenLines* speech) {
  std::vector<VoiceRequest> out;
  // A voice speaking now (its line on screen and its clip not yet over) ducks the music.
  bool speaking = false;
  // A line shown at 10.0 with a clip of 2.5 seconds ducks the music until 12.5, even if its text
  // stays up longer.
  if (speech && speech->voices)
    for (const LineOnScreen& l : speech->lines.lines())
      if (speech->now - l.since < speech->voices->seconds(l.text)) speaking = true;
  const float music = volumes.musicVolume * (speaking ? kMusicDuck : 1.0f);
  for (Object* o : world.allObjects()) {
    for (const auto& c : o->components()) {
      auto* s = dynamic_cast<const SoundSourceComponent*>(c.get());
      if (!s) continue;
      VoiceRequest v;
      v.id = s;
      v.life = o->life();
      v.clip = s->playedClip();
      v.line = s->line;
      v.serial = s->playSerial;
      // A voice source speaks only while its line is on screen.
      v.audible = o->activeInHierarchy() && (s->line.empty() || s->playing);
      v.held = globalPause || !(s->pitch() > 0.0f);  // also catches a NaN pitch
      v.pitch = v.held ? 1.0f : s->pitch();
      // A line outranks the music flag, so a source with both is mixed as a voice and is not
      // ducked.
      const float bus = !s->line.empty() ? volumes.voicesVolume
                        : s->music       ? music
                                         : volumes.effectsVolume;
      // Negative or NaN volumes come out as 0; there is no upper limit here.
      v.gain = s->muted() ? 0.0f : std::max(0.0f, s->volume) * volumes.masterVolume * bus;
      v.loop = s->loop;
      v.spatial = s->spatial;
      v.position = o->position();
      out.push_back(std::move(v));
    }
  }
  if (speech)
    for (const LineOnScreen& l : speech->lines.lines()) {
      if (l.source) continue;  // the scene's voice source speaks it
      VoiceRequest v;
      // No sound component exists for such a line, so its label serves as the identity.
      v.id = l.label;
      v.life = l.life;
      v.line = l.text;
      v.serial = l.serial;
      v.audible = true;
      v.held = globalPause;
      v.gain = volumes.masterVolume * volumes.voicesVolume;
      v.spatial = false;
      out.push_back(std::move(v));
    }
  return out;
}

// Without an active camera the pose keeps its defaults, but the reverb is still filled in.
ListenerPose listenerPose(const World& world, const SoundScene* scene) {
  ListenerPose p;
  if (scene) p.reverb = scene->reverb();
  if (Camera* cam = world.activeCamera()) {
    const Object& o = cam->owner();
    p.position = o.position();
    p.forward = o.forward();
    p.up = rotate(o.worldRotation(), Vec3(0, 1, 0));
  }
  return p;
}

}  // namespace dh::frontend
