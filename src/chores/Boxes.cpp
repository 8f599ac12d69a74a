#include "chores/Boxes.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

namespace {

constexpr int kBoxes = 3;

}  // namespace

void BoxTaskManager::describe(Wiring& w) {
  w.field("PickUpSound", PickUpSound);
  w.field("E_UiLocked", E_UiLocked);
  w.field("firstBox", firstBox);
  w.field("secondBox", secondBox);
  w.field("thirdBox", thirdBox);
  w.field("InPlayerCamBox", InPlayerCamBox);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
}

// Every night with these spots gives the job afresh: counters left at 3 by an earlier pass
// would make the boxes count as carried while two of them still wait in the lobby.
void BoxTaskManager::start() {
  flags().BoxTaskManager.BoxTaskN = 0;
  setActive(InPlayerCamBox, false);
}

void BoxTaskManager::onTriggerEnter(Collider& other) {
  Flags& f = flags();
  if (!isPlayer(other) || IsInside || IsDone || !f.BoxTaskManager.DruboLetYou ||
      f.putBoxDownManager.IsAllDone)
    return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
  f.CharacterControler.CanS = false;
  f.CharacterControler.NormalWalking = true;
}

void BoxTaskManager::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
  flags().CharacterControler.CanS = true;
}

void BoxTaskManager::update() {
  const Flags& f = flags();
  // Each pick-up is first counted as box 1 and then, in the same frame, as the box after the
  // ones already delivered.
  if (input().held(Key::E) && IsInside && !IsDone) {
    pickUp(1);
    for (int delivered = 1; delivered < kBoxes; ++delivered)
      if (f.putBoxDownManager.TaskDoneN == delivered) {
        log("Sound??");
        pickUp(delivered + 1);
      }
  }
  // Settles every frame: box k carried (gone from the pile, shown in hand, spot closed), or
  // box k delivered (nothing in hand, spot open for the next).
  settle(1, firstBox);
  settle(2, secondBox);
  settle(3, thirdBox);
}

void BoxTaskManager::pickUp(int box) {
  Flags& f = flags();
  play(PickUpSound);
  showPrompt(E_UiLocked, false);
  f.BoxTaskManager.BoxTaskN = box;
  f.putBoxDownManager.DidHePickUp = true;
  f.putBoxDownManager.IsDone = false;
}

void BoxTaskManager::settle(int box, const Ref<SceneObject>& waiting) {
  const Flags& f = flags();
  if (f.BoxTaskManager.BoxTaskN == box) {
    IsDone = true;
    setActive(waiting, false);
    setActive(InPlayerCamBox, true);
  }
  if (f.putBoxDownManager.TaskDoneN == box) {
    IsDone = false;
    setActive(InPlayerCamBox, false);
  }
}

void putBoxDownManager::describe(Wiring& w) {
  w.field("DropSound", DropSound);
  w.field("E_UiLocked", E_UiLocked);
  w.field("FirstBox", FirstBox);
  w.field("SecondBox", SecondBox);
  w.field("ThirdBox", ThirdBox);
  w.field("IsInside", IsInside);
}

void putBoxDownManager::start() {
  Flags& f = flags();
  setActive(ThirdBox, false);
  setActive(SecondBox, false);
  setActive(FirstBox, false);
  f.putBoxDownManager.IsAllDone = false;
  // A fresh job, as at the pick-up spot.
  f.putBoxDownManager.TaskDoneN = 0;
  f.putBoxDownManager.DidHePickUp = false;
  f.putBoxDownManager.IsDone = false;
}

void putBoxDownManager::onTriggerEnter(Collider& other) {
  Flags& f = flags();
  if (!isPlayer(other) || IsInside || f.putBoxDownManager.IsDone ||
      !f.putBoxDownManager.DidHePickUp)
    return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
  f.CharacterControler.CanS = false;
  f.CharacterControler.NormalWalking = true;
}

void putBoxDownManager::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
  flags().CharacterControler.CanS = true;
}

// The delivered boxes stack up from the top of the list down: the first box carried shows as
// ThirdBox.
void putBoxDownManager::update() {
  Flags& f = flags();
  const Ref<SceneObject>* delivered[kBoxes] = {&ThirdBox, &SecondBox, &FirstBox};
  for (int k = 1; k <= kBoxes; ++k) {
    if (f.BoxTaskManager.BoxTaskN != k) continue;
    if (input().held(Key::E) && IsInside && !f.putBoxDownManager.IsDone) {
      showPrompt(E_UiLocked, false);
      f.putBoxDownManager.TaskDoneN = k;
      play(DropSound);
      f.putBoxDownManager.IsDone = true;
    }
    if (f.putBoxDownManager.TaskDoneN == k) {
      f.putBoxDownManager.DidHePickUp = false;
      setActive(*delivered[k - 1], true);
      if (k == kBoxes) f.putBoxDownManager.IsAllDone = true;
    }
  }
}

}  // namespace dh
