#include "dialogue/ColliderTable2.h"

#include <array>

#include "dialogue/DeskRows.h"

namespace dh {

namespace {

// Step 3 carries the typographic ellipsis and apostrophe; the other lines have plain ones.
constexpr std::array kWelcomeBack{
    DeskLine{Speaker::Drubo,
             "Hey, welcome back what were you doing today?... If you don't mind me asking?", 0.4},
    DeskLine{Speaker::Player,
             "Just working hard on the new job I have got... There is not a lot left to buy my "
             "new house!",
             0.4},
    DeskLine{Speaker::Drubo,
             "Nooice. By the way\u2026 I have some cleaning stuff to do that I don\u2019t have "
             "time to do myself. Do you like to help me with it and get paid for it?",
             0.2},
    DeskLine{Speaker::Player, "That sounds like a good deal!", 0.2},
    DeskLine{Speaker::Drubo,
             "Nooice! Can you see the boxes on your back? Please take them upstairs to the first "
             "room.",
             0.2, static_cast<DeskAction>(&ColliderTable2::handOutBoxes)},
};

}  // namespace

ColliderTable2::ColliderTable2() : DeskDialogue(kColliderTable2Row, kWelcomeBack) {}

void ColliderTable2::describe(Wiring& w) {
  w.field("Hit", Hit);
  w.field("KnifeAnimation", KnifeAnimation);
  w.field("DruboJump", DruboJump);
  w.field("MaterialAnim", MaterialAnim);
  describeFrameFields(w);
  describeFrameOps(w);
}

void ColliderTable2::handOutBoxes() {
  flags().Door4Manager.DoorIsLocked = false;
  flags().BoxTaskManager.DruboLetYou = true;
}

// The knife outweighs everything; a silent desk (the toilet block, the job's end, the kill
// itself) says nothing at all.
void ColliderTable2::laterVisit() {
  if (flags().PickUpKnife.HasKnife) {
    if (!doNothing()) kill();
    return;
  }
  if (doNothing()) return;
  if (flags().putBoxDownManager.IsAllDone)
    jobsEnd();
  else
    boxesReminder();
}

// No line: the knife, the flash and Drubo's fall are the scene's animations. subN and
// SpamStoper stay as they are, and DoNothing keeps this desk from ever acting again.
void ColliderTable2::kill() {
  Flags& f = flags();
  log("YOU KILLD DRUBO");
  setBool(KnifeAnimation, "Attack", true);
  setBool(MaterialAnim, "Attack", true);
  setBool(DruboJump, "Attack", true);
  doNothing() = true;
  f.CharacterControler.StopW = false;
  f.ColliderTable2.DruboIsDead = true;
  f.Door1Manager2.DoorIsLocked = true;
  play(Hit);
}

// While it shows, door 1 has a reason to send the player to the bathroom; closing it locks
// door 1 and silences the desk without bringing the prompt back.
void ColliderTable2::jobsEnd() {
  flags().Door1Manager2.HasWCReson = true;
  if (!showLine(Speaker::Drubo, "Well Done!, Go and sleep now...I'll pay you tomorrow. Goodnight!",
                0.4, true))
    return;
  setActive(DruboTextGB, false);
  setActive(Subtitle, false);
  flags().Door1Manager2.DoorIsLocked = true;
  IsDone = false;
  speacked() = true;
  subN = 0;
  if (SpamStoper) {
    stopW() = false;
    SpamStoper = false;
    doNothing() = true;
  }
}

// Dismissed any number of times; each closing opens door 1 again.
void ColliderTable2::boxesReminder() {
  if (showLine(Speaker::Drubo, "I said take the boxes upstairs!", 0.4, true)) subN = closingStep();
}

}  // namespace dh
