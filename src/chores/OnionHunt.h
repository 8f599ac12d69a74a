// The fifth night's challenge: forty onions over both floors and a one-minute countdown. Touching
// an onion takes it; the count shows on screen; the win is decided only when the minute is up:
// every onion taken wins, anything less sets the following Drubo on the player, who can still
// win by taking the rest.
//
// onionD scene keys: OnionSoundPickUp.
// OnionManager scene keys: OLText; operation DisplayO.
// Timer scene keys: timeV, TextT, Drubo1, DruboFollowing.
#pragma once

#include <string>

#include "core/Script.h"

namespace dh {

// The countdown's display of `seconds` left: minutes and seconds, two digits each, with a space
// before the colon ("01 :00"). Below zero (or not a number) it reads as zero.
std::string countdownText(float seconds);

class onionD final : public Script {
 public:
  // Shared by every onion and standing apart from them: the onion's own object is gone in the
  // frame it is taken.
  Ref<SoundSource> OnionSoundPickUp;

  void describe(Wiring& w) override;
  void onTriggerEnter(Collider& other) override;
};

class OnionManager final : public Script {
 public:
  Ref<TextLabel> OLText;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void DisplayO();
};

class Timer final : public Script {
 public:
  float timeV = 60.0f;
  Ref<TextLabel> TextT;
  Ref<SceneObject> Drubo1;
  Ref<SceneObject> DruboFollowing;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void DisplayTime(float timeToDisplay);
};

}  // namespace dh
