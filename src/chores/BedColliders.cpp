/*
 * Sets up four beds that share one behaviour and differ in a constant table. Each constructor
 * hands its table to BedFrame, which reads it to choose between sleep and refusal, then between a
 * Space skip and a nightmare. Each describe adds the operations scene data may call to the fields
 * BedFrame registers.
 */
#include "chores/BedColliders.h"

namespace dh {

namespace {

// Returns a reference because the bed writes through it: true on refusal or sleep, false on
// release.
bool& stopOfCharacterControler(Flags& f) { return f.CharacterControler.StopW; }

constexpr BedTraits kBedCollider{
    .canSleep = [](const Flags& f) { return f.Bed.CanSleep; },
    .stopW = stopOfCharacterControler,
    .setsBedSays = true,
    .refusal = {.line = "I need to go bathroom before I sleep...",
                .raise = [](Flags& f) { f.Bed.NeedToGoToToilet = true; }},
    .spaceSkips = true,
    .wakeScene = "SecondNight",
    .usesBLABLABLA2 = false,
};

// The load replaces the scene in the same frame, so the 9 s skip offer never comes.
constexpr BedNightmare kFirstNightmare{
    .scene = "NightMare1", .releasesPlayer = true, .adBeforeLoad = false, .canSkipAfter = 9.0};

// While CanSleep is false, IsAllDone picks the refusal: true shows chosenLine unlogged, false
// shows and logs line.
constexpr BedTraits kBedCollider2{
    .canSleep = [](const Flags& f) { return f.Bed2.CanSleep; },
    .stopW = stopOfCharacterControler,
    .setsBedSays = true,
    .refusal = {.line = "I need to take the boxes first",
                .logsLine = true,
                .choose = [](const Flags& f) { return f.putBoxDownManager.IsAllDone; },
                .chosenLine = "I need to tell Drubo that I have done the task."},
    .nightmare = &kFirstNightmare,
};

constexpr BedNightmare kChase{.scene = "NightMare2"};

// Shares Bed2.CanSleep with the second night. Space does not wake this bed, so wakeScene is
// reached through WakeUp2.
constexpr BedTraits kBedCollider3{
    .canSleep = [](const Flags& f) { return f.Bed2.CanSleep; },
    .stopW = stopOfCharacterControler,
    .refusal = {.line = "I need to clean the toilet first",
                .logsLine = true,
                .choose = [](const Flags& f) { return f.YouCanClean.IsDoneCleaning; },
                .chosenLine = "I need to put the broom back to the room"},
    .nightmare = &kChase,
    .wakeScene = "ThirdNight",
    .hasBlackImage = true,
};

// This night's body has its own StopW. Without the explicit bool& the lambda would return a copy.
constexpr BedTraits kBedColliderMIDnight3{
    .canSleep = [](const Flags& f) { return f.BedColliderMIDnight3.CanSleepMIDnight3; },
    .stopW = [](Flags& f) -> bool& { return f.CharacterControlerMID.StopW; },
    .refusal = {.line = "I just had the worst nightmare ever...I can't sleep now."},
    .spaceSkips = true,
    .wakeScene = "ForthNight",
    .hasBlackImage = true,
};

}  // namespace

BedCollider::BedCollider() : BedFrame(kBedCollider) {}
BedCollider2::BedCollider2() : BedFrame(kBedCollider2) {}
BedCollider3::BedCollider3() : BedFrame(kBedCollider3) {}
BedColliderMIDnight3::BedColliderMIDnight3() : BedFrame(kBedColliderMIDnight3) {}

void BedCollider::describe(Wiring& w) {
  BedFrame::describe(w);
  w.op("WakeUp", &BedCollider::WakeUp);
}

// No wake-up operation here: the table names no wakeScene, and sleep leads to the nightmare.
void BedCollider2::describe(Wiring& w) {
  BedFrame::describe(w);
  w.op("CanSkip", &BedFrame::CanSkip);
}

void BedCollider3::describe(Wiring& w) {
  BedFrame::describe(w);
  w.op("WakeUp2", &BedCollider3::WakeUp2);
  w.op("CanSkip", &BedFrame::CanSkip);
}

void BedColliderMIDnight3::describe(Wiring& w) {
  BedFrame::describe(w);
  w.op("WakeUp2", &BedColliderMIDnight3::WakeUp2);
  w.op("CanSkip", &BedFrame::CanSkip);
}

}  // namespace dh
