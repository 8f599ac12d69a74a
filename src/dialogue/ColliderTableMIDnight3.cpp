#include "dialogue/ColliderTableMIDnight3.h"

#include <array>

#include "dialogue/DeskRows.h"

namespace dh {

namespace {

// The spaces at the ends, the curly apostrophes and the one-character ellipsis are the lines'
// own; the player's line keeps its three full stops.
constexpr std::array kMidnightTalk{
    DeskLine{Speaker::Drubo, " Oh, it\u2019s midnight sir why are you still awake?", 0.4},
    DeskLine{Speaker::Player,
             "I just had a nightmare again...By the way? Where were you? You were gone after I "
             "cleaned the bathroom.",
             0.4},
    DeskLine{Speaker::Drubo,
             "I\u2019m sorry I had to go to do something\u2026 and I have checked the toilet, it "
             "was very clean thank you! ",
             0.2},
    DeskLine{Speaker::Drubo, "Go and sleep now, it\u2019s midnight.", 0.2},
};

}  // namespace

ColliderTableMIDnight3::ColliderTableMIDnight3()
    : DeskDialogue(kColliderTableMIDnight3Row, kMidnightTalk,
                   static_cast<DeskAction>(&ColliderTableMIDnight3::endTalk)) {}

// Nothing takes the bed's permission back: it holds for the rest of the run.
void ColliderTableMIDnight3::endTalk() {
  OpenTheDoor();
  flags().Toilet3.DoIHavePic = false;
  flags().BedColliderMIDnight3.CanSleepMIDnight3 = true;
}

// The reminder only opens door 1 again.
void ColliderTableMIDnight3::laterVisit() {
  if (showLine(Speaker::Drubo, "I said go and sleep now!", 0.4, true)) OpenTheDoor();
}

}  // namespace dh
