// Scenes that end on their own, and the way out of the hotel.
//
// FinishNightmare1: operation FinishNightMare1, called by the first nightmare's end animation.
// ExitAfterJumpscare, ExitAfterJumpscare1: no keys; they send the player back after a while.
// ExitHotel: GoDRAYImage, GoDRAYImageAnim, GUDRAY, GodraySound, SpriteE, IsInside, IsDone,
// E_UiLocked, OpenDoors.
#pragma once

#include <string_view>

#include "core/Script.h"

namespace dh {

class FinishNightmare1 final : public Script {
 public:
  void describe(Wiring& w) override;
  void FinishNightMare1();
};

// A jump-scare scene returns to the night it came from after a fixed time; nothing stops it.
class ReturnAfterScare : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void Exit();

 protected:
  ReturnAfterScare(double delay, std::string_view backTo) : delay_(delay), backTo_(backTo) {}

 private:
  double delay_;
  std::string_view backTo_;
};

class ExitAfterJumpscare final : public ReturnAfterScare {
 public:
  ExitAfterJumpscare();
};

class ExitAfterJumpscare1 final : public ReturnAfterScare {
 public:
  ExitAfterJumpscare1();
};

// The hotel's exit doors: they let the player out only once Drubo has been killed at the desk,
// and that never wears off, so every later scene with these doors lets him out too.
class ExitHotel final : public Script {
 public:
  Ref<SceneObject> GoDRAYImage;
  Ref<Animator> GoDRAYImageAnim;
  Ref<SceneObject> GUDRAY;
  Ref<SoundSource> GodraySound;
  Ref<SceneObject> SpriteE;
  bool IsInside = false;
  bool IsDone = false;
  Ref<Animator> E_UiLocked;
  Ref<Animator> OpenDoors;

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void update() override;
  void ExitGame();
};

}  // namespace dh
