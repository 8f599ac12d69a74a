#include "dialogue/DruboCollider5.h"

#include <array>

#include "dialogue/DeskRows.h"

namespace dh {

namespace {

// The space before the first line's "!", the curly apostrophes and the one-character ellipsis
// of the second, and the plain apostrophe and dollar sign of the last are the lines' own.
constexpr std::array kChallengeTalk{
    DeskLine{Speaker::Player, "LET ME F***ING GO YOU FAT GREEN !", 0.4},
    DeskLine{Speaker::Drubo,
             "I\u2019ll let you go if you win my challenge! Collect 40 onions for me\u2026 or "
             "else I\u2019ll make a rug out of your skin!",
             0.4},
    DeskLine{Speaker::Drubo, "You have 1 min...", 0.2},
    DeskLine{Speaker::Player, "F*** YOU DRUBO!", 0.2},
    DeskLine{Speaker::Drubo, "MOVE YOUR A$S OR I'LL KILL YOU!", 0.2},
};

}  // namespace

DruboCollider5::DruboCollider5() : DeskDialogue(kDruboCollider5Row, kChallengeTalk) {}

void DruboCollider5::describe(Wiring& w) {
  w.field("Timer", Timer);
  w.field("musicAction", musicAction);
  describeFrameFields(w);
  w.field("StopCollider", StopCollider);
  describeFrameOps(w);
}

void DruboCollider5::start() {
  setActive(Timer, false);
  setActive(StopCollider, true);
  DeskDialogue::start();
}

// The music and the countdown come only with the close that lets the held player go, so the
// minute starts once, on the press that dismisses the last line.
void DruboCollider5::OpenTheDoor() {
  const bool held = SpamStoper;
  setActive(StopCollider, false);
  DeskDialogue::OpenTheDoor();
  if (held) {
    play(musicAction);
    setActive(Timer, true);
  }
}

// Holds the player on every frame it shows, besides the frame's once-only stop, since the
// reminder's close leaves SpamStoper set. Its close shows no prompt and starts nothing.
void DruboCollider5::laterVisit() {
  stopW() = true;
  if (!showLine(Speaker::Drubo, "WHAT ARE YOU WAITING FOR??", 0.4, true)) return;
  subN = 0;
  setActive(DruboTextGB, false);
  setActive(Subtitle, false);
  setActive(StopCollider, false);
  stopW() = false;
  IsDone = false;
}

}  // namespace dh
