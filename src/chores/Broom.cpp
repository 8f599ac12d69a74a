#include "chores/Broom.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

namespace {

// How long the player sweeps the bathroom floor, in game time: a paused game holds him in it.
constexpr double kCleaningSeconds = 4.0;

}  // namespace

void BroomPickUpManager::describe(Wiring& w) {
  w.field("PickSoundX", PickSoundX);
  w.field("E_UiLocked", E_UiLocked);
  w.field("Broom", Broom);
  w.field("BroomInPlayerCam", BroomInPlayerCam);
  w.field("BroomInPlayerBody", BroomInPlayerBody);
  w.field("CleaningAnim", CleaningAnim);
  w.field("IsInside", IsInside);
  w.field("IsDoneC", IsDoneC);
}

void BroomPickUpManager::start() {
  setActive(Broom, true);
  setActive(BroomInPlayerCam, false);
  setActive(BroomInPlayerBody, false);
  Flags& f = flags();
  f.BroomPickUpManager.IsDone = false;
  f.BroomPickUpManager.HasBroom = false;
  IsInside = false;
  IsDoneC = false;
  f.YouCanClean.IsDoneCleaning = false;
}

// While the broom is out the place stays quiet until the cleaning is over; once it is back, for
// good.
void BroomPickUpManager::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || flags().BroomPickUpManager.IsDone || IsDoneC) return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
}

void BroomPickUpManager::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
}

void BroomPickUpManager::update() {
  Flags& f = flags();
  if (f.BroomPickUpManager.HasBroom) showBroom();
  if (!input().pressed(Key::E) || !IsInside || f.BroomPickUpManager.IsDone) return;
  if (f.YouCanClean.IsDoneCleaning) {
    if (!IsDoneC) putBack();
  } else {
    take();
  }
}

// Redone every frame: the sweeping broom in his hands while he cleans, otherwise the one he
// carries in front of his view.
void BroomPickUpManager::showBroom() {
  const bool cleaning = flags().YouCanClean.IsCleaning;
  setActive(BroomInPlayerBody, cleaning);
  setActive(BroomInPlayerCam, !cleaning);
  setBool(CleaningAnim, "Clean", cleaning);
}

void BroomPickUpManager::putBack() {
  Flags& f = flags();
  setActive(Broom, true);
  setActive(BroomInPlayerCam, false);
  f.BroomPickUpManager.HasBroom = false;
  f.DoorWCManager.DoorIsLocked = true;
  f.Bed2.CanSleep = true;
  showPrompt(E_UiLocked, false);
  play(PickSoundX);
  IsDoneC = true;
}

void BroomPickUpManager::take() {
  Flags& f = flags();
  setActive(Broom, false);
  setActive(BroomInPlayerCam, true);
  f.BroomPickUpManager.HasBroom = true;
  f.DoorWCManager.DoorIsLocked = false;
  showPrompt(E_UiLocked, false);
  f.BroomPickUpManager.IsDone = true;
  play(PickSoundX);
}

void YouCanClean::describe(Wiring& w) {
  w.field("E_UiLocked", E_UiLocked);
  w.field("Drubo", Drubo);
  w.field("KeyPickuper", KeyPickuper);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.op("FinishCleaning", &YouCanClean::FinishCleaning);
}

void YouCanClean::start() {
  flags().YouCanClean.IsCleaning = false;
  IsInside = false;
  setActive(KeyPickuper, false);
}

// The floor does not ask whether he has the broom.
void YouCanClean::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone) return;
  log("Debugging");
  flags().Toilet3.DoIHavePic = false;
  showPrompt(E_UiLocked, true);
  IsInside = true;
}

void YouCanClean::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
  IsDone = false;
}

// Held, not pressed: a player who walks onto the floor holding E starts at once, and holding it
// on starts one cleaning per stay.
void YouCanClean::update() {
  if (!input().held(Key::E) || !IsInside || IsDone) return;
  Flags& f = flags();
  f.CharacterControler.StopW = true;
  f.YouCanClean.IsCleaning = true;
  f.DoorWCManager.DoorIsLocked = true;
  showPrompt(E_UiLocked, false);
  IsDone = true;
  invoke(&YouCanClean::FinishCleaning, kCleaningSeconds);
}

void YouCanClean::FinishCleaning() {
  Flags& f = flags();
  f.CharacterControler.StopW = false;
  f.YouCanClean.IsCleaning = false;
  IsDone = true;
  f.DoorWCManager.DoorIsLocked = false;
  f.ColliderTable3.DoNothing = true;
  setActive(Drubo, false);
  f.YouCanClean.IsDoneCleaning = true;
  // The broom's place answers again, now to take the broom back.
  f.BroomPickUpManager.IsDone = false;
  setActive(KeyPickuper, true);
}

}  // namespace dh
