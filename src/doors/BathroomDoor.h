// The bathroom door. The door frame, plus the fourth night's hook: once the player's outburst
// has set WTF.DruboShouldBebehindTheDoorNow, opening the door from inside the bathroom shows
// Drubo behind it, a punch lands, the screen goes black and silent, and the fifth night loads.
//
// Scene keys: BlackImage, punchSound, Druboy (may be left unwired), the door frame's keys;
// operations LastNight, FifthNight.
#pragma once

#include "doors/DoorFrame.h"

namespace dh::doors {

class DoorWCManager final : public DoorFrame {
 public:
  DoorWCManager();

  void describe(Wiring& w) override;
  void start() override;

  void LastNight();
  void FifthNight();

  Ref<SceneObject> BlackImage;
  Ref<SoundSource> punchSound;
  Ref<SceneObject> Druboy;

 protected:
  void opened(bool entering) override;
};

}  // namespace dh::doors
