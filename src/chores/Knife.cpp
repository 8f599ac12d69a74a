/*
 * The trigger hooks track whether the player is near, and update counts his E presses until the
 * knife is handed over once.
 */
#include "chores/Knife.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

namespace {

constexpr int kPressesToTake = 4;

}  // namespace

void PickUpKnife::describe(Wiring& w) {
  w.field("KnifeOnPlayer", KnifeOnPlayer);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("SpamNumber", SpamNumber);
  w.field("isComplitlyDone", isComplitlyDone);
}

void PickUpKnife::start() { setActive(KnifeOnPlayer, false); }

void PickUpKnife::onTriggerEnter(Collider& other) {
  if (isPlayer(other) && !IsInside) IsInside = true;
}

void PickUpKnife::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  IsDone = false;
}

void PickUpKnife::update() {
  if (!IsInside || !input().pressed(Key::E) || IsDone || isComplitlyDone) return;
  // Presses one to three leave SpamNumber at 1 to 3 and return; the fourth makes it 4 and goes on.
  if (++SpamNumber < kPressesToTake) return;
  // The line is the one the story logs here, knife or key.
  log("Drop A KEY");
  IsDone = true;
  setActive(KnifeOnPlayer, true);
  flags().PickUpKnife.HasKnife = true;
  // Leaving clears IsDone, so this flag is what stops a fifth press on a later visit.
  isComplitlyDone = true;
}

}  // namespace dh
