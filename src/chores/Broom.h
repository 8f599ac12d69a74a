// The broom chore. BroomPickUpManager stands at the broom's place in the room of the boxes: E
// takes the broom (the bathroom door unlocks) and, once the floor is clean, E puts it back (the
// bathroom door locks and the third night's bed will have the player). YouCanClean is the
// bathroom floor: holding E there cleans for four seconds with the player held still and the
// broom sweeping in his hands; then Drubo is gone from the hotel and the key shows.
//
// Scene keys: BroomPickUpManager: PickSoundX, E_UiLocked, Broom, BroomInPlayerCam,
// BroomInPlayerBody, CleaningAnim, IsInside, IsDoneC. YouCanClean: E_UiLocked, Drubo,
// KeyPickuper, IsInside, IsDone; operation FinishCleaning.
#pragma once

#include "core/Script.h"

namespace dh {

class BroomPickUpManager final : public Script {
 public:
  Ref<SoundSource> PickSoundX;
  Ref<Animator> E_UiLocked;
  Ref<SceneObject> Broom;
  Ref<SceneObject> BroomInPlayerCam;
  Ref<SceneObject> BroomInPlayerBody;
  Ref<Animator> CleaningAnim;
  bool IsInside = false;
  bool IsDoneC = false;  // the broom is back; its place has nothing more to offer

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  void showBroom();
  void putBack();
  void take();
};

class YouCanClean final : public Script {
 public:
  Ref<Animator> E_UiLocked;
  Ref<SceneObject> Drubo;
  Ref<SceneObject> KeyPickuper;
  bool IsInside = false;
  bool IsDone = false;  // a cleaning began during this stay on the floor

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void FinishCleaning();
};

}  // namespace dh
