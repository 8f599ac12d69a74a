/*
 * Runs a door by polling flags each frame: unlock, check nearness, then handle E. start sets the
 * lock and clears any key flag; update opens the door on a press and closes it once near reads
 * false. Subclasses add behaviour through away, lockedPress and opened.
 */
#include "doors/DoorFrame.h"

namespace dh::doors {

void DoorFrame::describe(Wiring& w) {
  w.field("WorkIsDone", WorkIsDone);
  w.field("E_UiLocked", E_UiLocked);
  w.field("IsAlwaysOpen", IsAlwaysOpen);
  w.field("DoorAnimator", DoorAnimator);
  w.field("OpenDoorSound", OpenDoorSound);
  w.field("LockedDoorSound", LockedDoorSound);
}

void DoorFrame::start() {
  const DoorKey& key = row_.key;
  if (key.flag && key.clearedBeforeLocking) key.flag(flags()) = false;
  locked() = row_.lockedOnStart;
  StopSpamer_E_sprit = true;
  if (key.flag && !key.clearedBeforeLocking) key.flag(flags()) = false;
}

void DoorFrame::update() {
  // Only ever unlocks: a lock written elsewhere lasts until this poll at most.
  if (IsAlwaysOpen || (row_.key.flag && row_.key.flag(flags()))) locked() = false;

  if (!row_.near(flags())) {
    away();
    // Makes the close-down run once per departure instead of on every far frame; resetting
    // WorkIsDone allows the next opening.
    if (!StopSpamer_E_sprit) {
      StopSpamer_E_sprit = true;
      showPrompt(E_UiLocked, false);
      WorkIsDone = false;
      setBool(DoorAnimator, "OpenTheDoor", false);
      setBool(DoorAnimator, "IOpenTheDoor", false);
    }
    return;
  }

  // Once opened, further presses do nothing until he leaves.
  if (WorkIsDone) {
    showPrompt(E_UiLocked, false);
    return;
  }
  StopSpamer_E_sprit = false;
  showPrompt(E_UiLocked, true);
  if (!input().pressed(Key::E)) return;

  // A locked door keeps its prompt: every further press rattles again.
  if (locked()) {
    lockedPress();
    return;
  }

  WorkIsDone = true;
  play(OpenDoorSound);
  // The side is read only at the press, so later changes cannot alter this swing.
  const bool entering = row_.side(flags());
  if (entering) {
    log("Entring");
    setBool(DoorAnimator, "OpenTheDoor", true);
  } else {
    log("Exiting");
    setBool(DoorAnimator, "IOpenTheDoor", true);
  }
  opened(entering);
}

}  // namespace dh::doors
