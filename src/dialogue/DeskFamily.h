// How each night's desk differs from the shared frame: one row per desk script. The desks add
// their own lines and later-visit behaviour on top.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh::desks {

// Each lambda returns a reference into the Flags it is given, so writing through the row changes
// the shared state itself. This is the one row whose door is Door1Manager; the later desks that
// open a door use Door1Manager2.
inline constexpr DeskTraits kColliderTable{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControler); },
    .doNothing = [](Flags& f) -> bool& { return f.ColliderTable.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.ColliderTable.speacked; },
    .door = [](Flags& f) -> bool& { return f.Door1Manager.DoorIsLocked; },
};

// toiletBlock takes const Flags and returns a value, so the row can test the bed's flag but not
// change it. There is no startFirst here, so this row leaves a raised Bed2 flag as it finds it.
inline constexpr DeskTraits kColliderTable2{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControler); },
    .doNothing = [](Flags& f) -> bool& { return f.ColliderTable2.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.ColliderTable2.speacked; },
    .toiletBlock = [](const Flags& f) { return f.Bed2.NeedToGoToToilet; },
    .eNeedsDoNothingClear = true,
    .stopNeedsDoNothingClear = true,
    .door = [](Flags& f) -> bool& { return f.Door1Manager2.DoorIsLocked; },
};

// startFirst lowers the very flag toiletBlock reads, so a value left over from earlier does not
// count as a block. Keep both lambdas on the same bed.
inline constexpr DeskTraits kColliderTable3{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControler); },
    .doNothing = [](Flags& f) -> bool& { return f.ColliderTable3.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.ColliderTable3.speacked; },
    .toiletBlock = [](const Flags& f) { return f.Bed2.NeedToGoToToilet; },
    .door = [](Flags& f) -> bool& { return f.Door1Manager2.DoorIsLocked; },
    .startFirst = [](Flags& f) { f.Bed2.NeedToGoToToilet = false; },
};

// Both the block and startFirst use Bed4 here, not Bed2. Only eNeedsDoNothingClear is set:
// kColliderTable2 sets the stop condition as well.
inline constexpr DeskTraits kColliderTable4{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControler); },
    .doNothing = [](Flags& f) -> bool& { return f.ColliderTable4.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.ColliderTable4.speacked; },
    .toiletBlock = [](const Flags& f) { return f.Bed4.NeedToGoToToilet; },
    .eNeedsDoNothingClear = true,
    .door = [](Flags& f) -> bool& { return f.Door1Manager2.DoorIsLocked; },
    .startFirst = [](Flags& f) { f.Bed4.NeedToGoToToilet = false; },
};

// Matches kColliderTable3 except for its own DoNothing and speacked and for the body, which comes
// from CharacterControlerMID. Holding the player has to act on that body's flags, not on
// CharacterControler's.
inline constexpr DeskTraits kColliderTableMIDnight3{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControlerMID); },
    .doNothing = [](Flags& f) -> bool& { return f.ColliderTableMIDnight3.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.ColliderTableMIDnight3.speacked; },
    .toiletBlock = [](const Flags& f) { return f.Bed2.NeedToGoToToilet; },
    .door = [](Flags& f) -> bool& { return f.Door1Manager2.DoorIsLocked; },
    .startFirst = [](Flags& f) { f.Bed2.NeedToGoToToilet = false; },
};

// The challenge desk opens no door: its own OpenTheDoor starts the countdown, and its own start
// switches the countdown and the stair block before the frame's resets.
inline constexpr DeskTraits kDruboCollider5{
    .body = [](Flags& f) { return bodyFlagsOf(f.CharacterControlerB); },
    .doNothing = [](Flags& f) -> bool& { return f.DruboCollider5.DoNothing; },
    .speacked = [](Flags& f) -> bool& { return f.DruboCollider5.speacked; },
    .resetsDruboLetYou = false,
    .hasWCDoor = false,
};

}  // namespace dh::desks
