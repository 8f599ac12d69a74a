#include "doors/DoorOne.h"

namespace dh::doors {

void DoorOne::describe(Wiring& w) {
  w.field("Subtitle", Subtitle);
  w.field("DruboTextGB", DruboTextGB);
  w.field("PlayerTextGB", PlayerTextGB);
  w.field("PlayerText", PlayerText);
  DoorFrame::describe(w);
  w.field("youCanSkip", youCanSkip);
  w.field("SpamStoper2", SpamStoper2);
  w.op("YouCanSkip", &DoorOne::YouCanSkip);
  w.op("YouCanNotSkip", &DoorOne::YouCanNotSkip);
}

void DoorOne::start() {
  DoorFrame::start();
  if (row_.clearsToiletOnStart) flags().Bed2.NeedToGoToToilet = false;
}

void DoorOne::update() {
  // The line is dismissed wherever the player stands; he is held still while it shows anyway.
  if (input().pressed(Key::Space) && youCanSkip && SpamStoper2 == 1) {
    log("Skipit");
    flags().CharacterControler.StopW = false;
    youCanSkip = false;
    if (row_.skipSendsToToilet) flags().Bed2.NeedToGoToToilet = true;
    setActive(Subtitle, false);
    setActive(DruboTextGB, false);
    setActive(PlayerTextGB, false);
    invoke(&DoorOne::YouCanSkip, 0.4);
    SpamStoper2 = 2;
  }
  DoorFrame::update();
}

void DoorOne::lockedPress() {
  switch (row_.atLock) {
    case AtLockWithReason::Rattles:
      break;
    case AtLockWithReason::SaysBathroomLine:
      // The line rattles the door itself as its last step.
      if (hasWCReson() && SpamStoper2 == 0) {
        showBathroomLine();
        return;
      }
      break;
    case AtLockWithReason::CountsToiletVisit:
      if (hasWCReson()) flags().Bed2.NeedToGoToToilet = true;
      break;
  }
  play(LockedDoorSound);
}

void DoorOne::showBathroomLine() {
  WorkIsDone = true;  // hides the prompt from the next frame on and stops polling E
  setActive(Subtitle, true);
  setActive(DruboTextGB, false);
  setActive(PlayerTextGB, true);
  setText(PlayerText, "I need to go to bathroom beffore going up...");
  SpamStoper2 = 1;
  invoke(&DoorOne::YouCanSkip, 0.4);
  flags().CharacterControler.StopW = true;
  flags().DoorWCManager.DoorIsLocked = false;
  play(LockedDoorSound);
}

void DoorOne::away() {
  // Back to "no line"; the close-down that follows clears WorkIsDone again.
  if (SpamStoper2 == 2) {
    SpamStoper2 = 0;
    WorkIsDone = true;
  }
}

}  // namespace dh::doors
