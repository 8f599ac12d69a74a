#include "dialogue/ColliderTable3.h"

#include <array>

#include "dialogue/DeskRows.h"

namespace dh {

namespace {

constexpr std::array kBroomJob{
    DeskLine{Speaker::Drubo, " Welcome back! How was your sleep last night?", 0.4},
    DeskLine{Speaker::Player, "Not good. I had a nightmare last night.", 0.4},
    DeskLine{Speaker::Drubo,
             "I'm very sorry to hear that!... I hope you are ok now because I have a new job for "
             "you tonight!",
             0.2},
    DeskLine{Speaker::Drubo,
             "I want you to take the broom from the room you put the boxes in yesterday and start "
             "cleaning the bathroom floor with it, please.",
             0.2},
};

}  // namespace

ColliderTable3::ColliderTable3()
    : DeskDialogue(kColliderTable3Row, kBroomJob,
                   static_cast<DeskAction>(&ColliderTable3::endTalk)) {}

// Door 1 first, then the toilet goes out of use, in the same frame.
void ColliderTable3::endTalk() {
  OpenTheDoor();
  flags().Toilet3.DoIHavePic = false;
}

void ColliderTable3::laterVisit() {
  if (flags().YouCanClean.IsDoneCleaning) {
    // No line: the player stands held until a press that the permission lets through.
    if (acceptSkip()) closeAfterCleaning();
    return;
  }
  if (showLine(Speaker::Drubo, "I said take the broom and start cleaning!", 0.4, true))
    OpenTheDoor();
}

// The ordinary close, except that door 1 is locked again: the night's work upstairs is done.
void ColliderTable3::closeAfterCleaning() {
  close(nullptr);
  flags().Door1Manager2.DoorIsLocked = true;
}

}  // namespace dh
