// The second night's boxes job: three boxes carried one at a time from the lobby, where the
// pick-up spot hands them out once Drubo has asked, up to the first room, where the drop spot
// shows each one delivered. The box being carried shows in front of the player's view. Both
// spots take E as held, so walking in with E down acts at once.
//
// BoxTaskManager scene keys: PickUpSound, E_UiLocked, firstBox, secondBox, thirdBox,
// InPlayerCamBox, IsInside, IsDone.
// putBoxDownManager scene keys: DropSound, E_UiLocked, FirstBox, SecondBox, ThirdBox, IsInside.
#pragma once

#include "core/Script.h"

namespace dh {

class BoxTaskManager final : public Script {
 public:
  Ref<SoundSource> PickUpSound;
  Ref<Animator> E_UiLocked;
  Ref<SceneObject> firstBox;
  Ref<SceneObject> secondBox;
  Ref<SceneObject> thirdBox;
  Ref<SceneObject> InPlayerCamBox;
  bool IsInside = false;
  bool IsDone = false;  // a box is being carried; the spot does not react

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void pickUp(int box);
  void settle(int box, const Ref<SceneObject>& waiting);
};

class putBoxDownManager final : public Script {
 public:
  Ref<SoundSource> DropSound;
  Ref<Animator> E_UiLocked;
  Ref<SceneObject> FirstBox;
  Ref<SceneObject> SecondBox;
  Ref<SceneObject> ThirdBox;
  bool IsInside = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace dh
