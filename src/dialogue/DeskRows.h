// One row per night's desk: how each differs from the shared frame. The desks add their own
// lines and later-visit behaviour on top.
#pragma once

#include "core/FlagAt.h"
#include "dialogue/DeskDialogue.h"
#include "player/BodyRows.h"

namespace dh {

// With no toiletBlock, update never raises DoNothing for this desk. If something else raises it,
// onTriggerEnter turns the player away, but one already inside can still press E.
inline constexpr DeskRow kColliderTableRow{
    .body = &kCharacterControlerRow,
    .doNothing = &flagAt<&Flags::ColliderTable, &Flags::ColliderTable::DoNothing>,
    .speacked = &flagAt<&Flags::ColliderTable, &Flags::ColliderTable::speacked>,
    .door = &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::DoorIsLocked>,
};

// While the Bed2 flag is up, update raises DoNothing before it tests E, so a press in that same
// frame is ignored even from a player already inside. update never lowers DoNothing again; start
// does. Without clearedOnStart, a flag still up at scene start silences the desk on its first
// update.
inline constexpr DeskRow kColliderTable2Row{
    .body = &kCharacterControlerRow,
    .doNothing = &flagAt<&Flags::ColliderTable2, &Flags::ColliderTable2::DoNothing>,
    .speacked = &flagAt<&Flags::ColliderTable2, &Flags::ColliderTable2::speacked>,
    .toiletBlock = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .eNeedsDoNothingClear = true,
    .stopNeedsDoNothingClear = true,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
};

// start clears the Bed2 flag as well as DoNothing; otherwise the first update would raise
// DoNothing again. Neither condition on E or the hold is set, so a block rising while he stands
// inside stops neither.
inline constexpr DeskRow kColliderTable3Row{
    .body = &kCharacterControlerRow,
    .doNothing = &flagAt<&Flags::ColliderTable3, &Flags::ColliderTable3::DoNothing>,
    .speacked = &flagAt<&Flags::ColliderTable3, &Flags::ColliderTable3::speacked>,
    .toiletBlock = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
    .clearedOnStart = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
};

// A raised Bed4 flag makes E dead, but the hold is not tested against DoNothing, so step 1 stops
// him regardless. toiletBlock and clearedOnStart must keep naming the same flag.
inline constexpr DeskRow kColliderTable4Row{
    .body = &kCharacterControlerRow,
    .doNothing = &flagAt<&Flags::ColliderTable4, &Flags::ColliderTable4::DoNothing>,
    .speacked = &flagAt<&Flags::ColliderTable4, &Flags::ColliderTable4::speacked>,
    .toiletBlock = &flagAt<&Flags::Bed4, &Flags::Bed4::NeedToGoToToilet>,
    .eNeedsDoNothingClear = true,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
    .clearedOnStart = &flagAt<&Flags::Bed4, &Flags::Bed4::NeedToGoToToilet>,
};

// stopW, canS and the NormalWalking write all go through body, so this row must name the midnight
// body or the talk would hold the wrong one. Bed2's flag is shared with the rows of desks 2 and 3,
// so clearing it here clears it for them too.
inline constexpr DeskRow kColliderTableMIDnight3Row{
    .body = &kCharacterControlerMIDRow,
    .doNothing = &flagAt<&Flags::ColliderTableMIDnight3, &Flags::ColliderTableMIDnight3::DoNothing>,
    .speacked = &flagAt<&Flags::ColliderTableMIDnight3, &Flags::ColliderTableMIDnight3::speacked>,
    .toiletBlock = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
    .door = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
    .clearedOnStart = &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
};

// The challenge desk opens no door: its own OpenTheDoor starts the countdown, and its own start
// switches the countdown and the stair block before the frame's resets.
inline constexpr DeskRow kDruboCollider5Row{
    .body = &kCharacterControlerBRow,
    .doNothing = &flagAt<&Flags::DruboCollider5, &Flags::DruboCollider5::DoNothing>,
    .speacked = &flagAt<&Flags::DruboCollider5, &Flags::DruboCollider5::speacked>,
    .resetsDruboLetYou = false,
    .hasWCDoor = false,
};

}  // namespace dh
