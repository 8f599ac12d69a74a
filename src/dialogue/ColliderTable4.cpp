#include "dialogue/ColliderTable4.h"

#include <array>

#include "dialogue/DeskRows.h"

namespace dh {

namespace {

// The player speaks first tonight.
constexpr std::array kBloodTalk{
    DeskLine{Speaker::Player, "Is everything OK?", 0.4},
    DeskLine{Speaker::Drubo,
             "Yes...yes...everything is OK. There is just a small issue with lights which will be "
             "fixed soon.",
             0.4},
    DeskLine{Speaker::Player, "Alright then...is there anything you want me to do for you today?",
             0.2},
    DeskLine{Speaker::Drubo, "No...I mean yes...", 0.2},
    DeskLine{Speaker::Drubo, "Are you scared of blood?", 0.2},
    DeskLine{Speaker::Player, "No...Why are you asking?", 0.2},
    DeskLine{Speaker::Drubo, "Go and take the broom again and clean the mess in the bathroom", 0.2},
};

}  // namespace

ColliderTable4::ColliderTable4()
    : DeskDialogue(kColliderTable4Row, kBloodTalk,
                   static_cast<DeskAction>(&ColliderTable4::endTalk)) {}

// Both doors open in one frame; OpenTheDoor has already let the player go, so OpenWCDoor finds
// nothing more to release.
void ColliderTable4::endTalk() {
  OpenTheDoor();
  OpenWCDoor();
}

void ColliderTable4::laterVisit() {
  if (showLine(Speaker::Drubo, "I SAID...GO AND CLEAN THE TOILET!!", 0.4, true)) OpenTheDoor();
}

}  // namespace dh
