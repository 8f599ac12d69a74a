#include "dialogue/ColliderTable.h"

#include <array>

#include "core/SceneNames.h"
#include "dialogue/DeskRows.h"

namespace dh {

namespace {

// Advancing past the last line reaches the closing step, which runs OpenTheDoor.
constexpr std::array kCheckIn{
    DeskLine{Speaker::Drubo, "Oh hello there! Welcome! to Drubo's hotel how can I help you?", 0.4},
    DeskLine{Speaker::Player, "Hi, Can I get a room for 5 nights, please?", 0.4},
    DeskLine{Speaker::Drubo, "Sure!, we have an empty room on the second floor", 0.2},
};

// Dismissals of the room reminder that make Drubo lose his temper.
constexpr int kAngerLimit = 3;

}  // namespace

ColliderTable::ColliderTable() : DeskDialogue(kColliderTableRow, kCheckIn) {}

void ColliderTable::describe(Wiring& w) {
  describeFrameFields(w);
  w.field("SpamStoper2", SpamStoper2);
  w.field("SpeackedABwc", SpeackedABwc);
  w.field("spamNumber", spamNumber);
  describeFrameOps(w);
}

// A player sent to the bathroom by the bed asks the way rather than hearing about his room.
void ColliderTable::laterVisit() {
  if (!flags().Bed.NeedToGoToToilet)
    roomReminder();
  else if (!SpeackedABwc)
    askForBathroom();
  else
    bathroomAgain();
}

void ColliderTable::roomReminder() {
  if (!showLine(Speaker::Drubo, "I said we have an empty room on the second floor!", 0.4, true))
    return;
  subN = closingStep();
  ++spamNumber;
  if (spamNumber == kAngerLimit) {
    log("you made drubo angry");
    showAdThenLoad(game(), scene::JumpScare);
  }
}

// The bathroom lines show once each (SpamStoper2 guards them), so each asks for a single
// YouCanSkip; a call left over from the line before can still let the press through early.
void ColliderTable::askForBathroom() {
  if (SpamStoper2 == 0) {
    setActive(Subtitle, true);
    setActive(PlayerTextGB, true);
    speak(Speaker::Player, "Excuse me...Where is the bathroom?");
    requestSkip(0.4);
    log("EXME");
    SpamStoper2 = 1;
  }
  if (SpamStoper2 == 1 && acceptSkip()) {
    log("Skipit");
    setActive(Subtitle, true);
    showGroup(Speaker::Drubo);
    speak(Speaker::Drubo, "The bathroom is the first door on your left side.");
    requestSkip(0.4);
    SpamStoper2 = 2;
  } else if (SpamStoper2 == 2 && acceptSkip()) {
    OpenWCDoor();
  }
}

void ColliderTable::bathroomAgain() {
  if (SpamStoper2 == 0) {
    setActive(Subtitle, true);
    showGroup(Speaker::Drubo);
    speak(Speaker::Drubo, "I said the toilet is behind you!");
    SpamStoper2 = 1;
    requestSkip(0.4);
  }
  if (SpamStoper2 == 1 && acceptSkip()) {
    log("Skipit");
    setActive(Subtitle, false);
    setActive(DruboTextGB, false);
    setActive(PlayerTextGB, false);
    SpamStoper2 = 4;
    requestSkip(0.4);
    OpenWCDoor();
  }
}

}  // namespace dh
