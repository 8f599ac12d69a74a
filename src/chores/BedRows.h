// One row per night's bed, and the classes they make.
#pragma once

#include "chores/BedFrame.h"
#include "core/Family.h"
#include "core/FlagAt.h"
#include "core/Lines.h"
#include "core/SceneNames.h"
#include "player/BodyRows.h"

namespace dh {

// First night: needs the toilet; wakes into the second night.
inline constexpr BedRow kBedColliderRow{
    .canSleep = &flagAt<&Flags::Bed, &Flags::Bed::CanSleep>,
    .stopW = kCharacterControlerRow.StopW,
    .setsBedSays = true,
    .refusal = {.line = playerLine("I need to go bathroom before I sleep..."),
                .raise = &flagAt<&Flags::Bed, &Flags::Bed::NeedToGoToToilet>},
    .spaceSkips = true,
    .wakeScene = scene::SecondNight,
    .usesBLABLABLA2 = false,
    .wakeOp = "WakeUp",
    .offersCanSkipOp = false,
};

// The load replaces the scene in the same frame, so the 9 s skip offer never comes.
inline constexpr BedNightmare kFirstNightmare{
    .scene = scene::NightMare1, .releasesPlayer = true, .adBeforeLoad = false, .canSkipAfter = 9.0};

// Second night: needs the boxes and the toilet; sleeps straight into the first nightmare.
inline constexpr BedRow kBedCollider2Row{
    .canSleep = &flagAt<&Flags::Bed2, &Flags::Bed2::CanSleep>,
    .stopW = kCharacterControlerRow.StopW,
    .setsBedSays = true,
    .refusal = {.line = playerLine("I need to take the boxes first"),
                .logsLine = true,
                .choose = &flagAt<&Flags::putBoxDownManager, &Flags::putBoxDownManager::IsAllDone>,
                .chosenLine = playerLine("I need to tell Drubo that I have done the task.")},
    .nightmare = &kFirstNightmare,
};

inline constexpr BedNightmare kChase{.scene = scene::NightMare2};

// Third night: needs the cleaning done and the broom back; sleeps into the chase.
inline constexpr BedRow kBedCollider3Row{
    .canSleep = &flagAt<&Flags::Bed2, &Flags::Bed2::CanSleep>,
    .stopW = kCharacterControlerRow.StopW,
    .refusal = {.line = playerLine("I need to clean the toilet first"),
                .logsLine = true,
                .choose = &flagAt<&Flags::YouCanClean, &Flags::YouCanClean::IsDoneCleaning>,
                .chosenLine = playerLine("I need to put the broom back to the room")},
    .nightmare = &kChase,
    .wakeScene = scene::ThirdNight,
    .hasBlackImage = true,
    .wakeOp = "WakeUp2",
};

// The third night's midnight: needs the midnight talk; wakes into the fourth night.
inline constexpr BedRow kBedColliderMIDnight3Row{
    .canSleep =
        &flagAt<&Flags::BedColliderMIDnight3, &Flags::BedColliderMIDnight3::CanSleepMIDnight3>,
    .stopW = kCharacterControlerMIDRow.StopW,
    .refusal = {.line = playerLine("I just had the worst nightmare ever...I can't sleep now.")},
    .spaceSkips = true,
    .wakeScene = scene::ForthNight,
    .hasBlackImage = true,
    .wakeOp = "WakeUp2",
};

using BedCollider = Member<BedFrame, kBedColliderRow>;
using BedCollider2 = Member<BedFrame, kBedCollider2Row>;
using BedCollider3 = Member<BedFrame, kBedCollider3Row>;
using BedColliderMIDnight3 = Member<BedFrame, kBedColliderMIDnight3Row>;

}  // namespace dh
