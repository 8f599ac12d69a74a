// One row per toilet class, and the classes they make.
#pragma once

#include "chores/ToiletFrame.h"
#include "core/Family.h"
#include "core/FlagAt.h"

namespace dh {

// First night: lets the first bed accept the player, opens door 1 and silences the desk.
inline constexpr ToiletRow kToiletRow{
    .canSleep = &flagAt<&Flags::Bed, &Flags::Bed::CanSleep>,
    .needToGoToToilet = &flagAt<&Flags::Bed, &Flags::Bed::NeedToGoToToilet>,
    .door = &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::DoorIsLocked>,
    .silencedDesk = &flagAt<&Flags::ColliderTable, &Flags::ColliderTable::DoNothing>,
    .hidesStandInOnStart = true,
};

// Second night: only once the player has been told he needs it; the visit's end lets the bed
// accept him and opens door 1.
inline constexpr ToiletRow kToilet2Row{
    .canSleep = &flagAt<&Flags::Bed2, &Flags::Bed2::CanSleep>,
    .needToGoToToilet = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
    .settledReason = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::HasWCReson>,
    .mayEnter = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .writesOnFinish = true,
};

// The quick toilet: no visit, usable while the story still allows it.
inline constexpr ToiletRow kToilet3Row{
    .canSleep = &flagAt<&Flags::Bed2, &Flags::Bed2::CanSleep>,
    .needToGoToToilet = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
    .silencedDesk = &flagAt<&Flags::ColliderTable2, &Flags::ColliderTable2::DoNothing>,
    .mayEnter = &flagAt<&Flags::Toilet3, &Flags::Toilet3::DoIHavePic>,
    .raisedOnStart = &flagAt<&Flags::Toilet3, &Flags::Toilet3::DoIHavePic>,
    .hasVisit = false,
};

using Toilet = Member<ToiletFrame, kToiletRow>;
using Toilet2 = Member<ToiletFrame, kToilet2Row>;
using Toilet3 = Member<ToiletFrame, kToilet3Row>;

}  // namespace dh
