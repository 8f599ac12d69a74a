// One row per door controller class: which flags it reads and writes and how it starts. The
// frames are DoorFrame (the plain room doors, door 3, the bathroom door) and DoorOne (door 1).
// No sensor writes Door1Manager3's side flag, so that class always opens with "IOpenTheDoor".
#pragma once

#include "core/FlagAt.h"
#include "doors/DoorFrame.h"
#include "doors/DoorOne.h"
#include "doors/DoorSensors.h"

namespace dh::doors {

// The key behind the picture frame is cleared after the lock is set; the key in the open before.
inline constexpr DoorKey kPictureFrameKey{
    &flagAt<&Flags::pictureFraim, &Flags::pictureFraim::HasKey>, false};
// The second value sets the order: true clears hasKey2 before the lock is set, false, as in
// kPictureFrameKey, after it. The key flag sits in a group of its own, apart from the flags of the
// door it opens.
inline constexpr DoorKey kSecondKey{&flagAt<&Flags::PickUpKEy2, &Flags::PickUpKEy2::hasKey2>, true};

// Each entry is a function that picks its flag out of the Flags it is handed, so a row holds no
// state and can be constexpr. The near flag is the one kCheckIfCloseDoorCollider2Row writes, and
// the side flag the one the two side rows of door 2 write; change one end and the other must
// follow, or the door no longer hears its volumes.
inline constexpr DoorRow kDoor2ManagerRow{
    .locked = &flagAt<&Flags::Door2Manager, &Flags::Door2Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door2Manager, &Flags::Door2Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider2,
                    &Flags::CheckIfCloseDoorCollider2::IsCloseToDoor>,
    .lockedOnStart = kLocked,
};
// Door 3 starts unlocked in both its classes. This one shares its near flag with kDoor3Manager2Row
// but keeps its own lock and side flags, so a write to one class's lock leaves the other's alone.
inline constexpr DoorRow kDoor3ManagerRow{
    .locked = &flagAt<&Flags::Door3Manager, &Flags::Door3Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door3Manager, &Flags::Door3Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider3,
                    &Flags::CheckIfCloseDoorCollider3::IsCloseToDoor>,
    .lockedOnStart = kUnlocked,
};
// The near volume is the same as for Door3Manager, but the side flag is not: it is latched by the
// Enter2 and Exit2 volumes of door 3. A scene that runs this class with the plain pair would leave
// its side flag untouched.
inline constexpr DoorRow kDoor3Manager2Row{
    .locked = &flagAt<&Flags::Door3Manager2, &Flags::Door3Manager2::DoorIsLocked>,
    .side = &flagAt<&Flags::Door3Manager2, &Flags::Door3Manager2::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider3,
                    &Flags::CheckIfCloseDoorCollider3::IsCloseToDoor>,
    .lockedOnStart = kUnlocked,
};
// Starts locked and names no key, so the door waits for another script to clear
// Door4Manager.DoorIsLocked.
inline constexpr DoorRow kDoor4ManagerRow{
    .locked = &flagAt<&Flags::Door4Manager, &Flags::Door4Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door4Manager, &Flags::Door4Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider4,
                    &Flags::CheckIfCloseDoorCollider4::IsCloseToDoor>,
    .lockedOnStart = kLocked,
};
// Set up like door 2: locked at the start, with no key named.
inline constexpr DoorRow kDoor5ManagerRow{
    .locked = &flagAt<&Flags::Door5Manager, &Flags::Door5Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door5Manager, &Flags::Door5Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider5,
                    &Flags::CheckIfCloseDoorCollider5::IsCloseToDoor>,
    .lockedOnStart = kLocked,
};
// The key flag belongs to the pictureFraim group, so holding that key says nothing about door 7,
// whose row names hasKey2 instead.
inline constexpr DoorRow kDoor6ManagerRow{
    .locked = &flagAt<&Flags::Door6Manager, &Flags::Door6Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door6Manager, &Flags::Door6Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider6,
                    &Flags::CheckIfCloseDoorCollider6::IsCloseToDoor>,
    .lockedOnStart = kLocked,
    .key = kPictureFrameKey,
};
inline constexpr DoorRow kDoor7ManagerRow{
    .locked = &flagAt<&Flags::Door7Manager, &Flags::Door7Manager::DoorIsLocked>,
    .side = &flagAt<&Flags::Door7Manager, &Flags::Door7Manager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorCollider7,
                    &Flags::CheckIfCloseDoorCollider7::IsCloseToDoor>,
    .lockedOnStart = kLocked,
    .key = kSecondKey,
};
// DoorOne::showBathroomLine clears this lock flag when the player is told to go to the bathroom
// first. The row must keep pointing at DoorWCManager, or that write would no longer unlock this
// door.
inline constexpr DoorRow kDoorWCManagerRow{
    .locked = &flagAt<&Flags::DoorWCManager, &Flags::DoorWCManager::DoorIsLocked>,
    .side = &flagAt<&Flags::DoorWCManager, &Flags::DoorWCManager::IsItEntringOrExiting>,
    .near = &flagAt<&Flags::CheckIfCloseDoorColliderWC,
                    &Flags::CheckIfCloseDoorColliderWC::IsCloseToDoor>,
    .lockedOnStart = kLocked,
};
// With hasWCReson null, DoorOne::hasWCReson() stops at the pointer test and answers false. E at
// the lock therefore just plays the locked sound, and neither start() nor the dismissal of a line
// touches NeedToGoToToilet.
inline constexpr DoorOneRow kDoor1ManagerRow{
    .door =
        {
            .locked = &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::DoorIsLocked>,
            .side = &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::IsItEntringOrExiting>,
            .near = &flagAt<&Flags::CheckIfCloseDoorCollider1,
                            &Flags::CheckIfCloseDoorCollider1::IsCloseToDoor>,
            .lockedOnStart = kLocked,
        },
    .hasWCReson = nullptr,
    .atLock = AtLockWithReason::Rattles,
    .skipSendsToToilet = false,
    .clearsToiletOnStart = false,
};
// While HasWCReson is set, E at the lock with SpamStoper2 at 0 shows the line and moves it to 1.
// Space, accepted once YouCanSkip has run 0.4 later, sets NeedToGoToToilet and moves it to 2.
// Further presses at the lock only rattle until away() returns it to 0. NeedToGoToToilet is
// cleared on start because it lives in the flag record, not in the door, and must not count before
// the line is dismissed.
inline constexpr DoorOneRow kDoor1Manager2Row{
    .door =
        {
            .locked = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::DoorIsLocked>,
            .side = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::IsItEntringOrExiting>,
            .near = &flagAt<&Flags::CheckIfCloseDoorCollider1,
                            &Flags::CheckIfCloseDoorCollider1::IsCloseToDoor>,
            .lockedOnStart = kLocked,
        },
    .hasWCReson = &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::HasWCReson>,
    .atLock = AtLockWithReason::SaysBathroomLine,
    .skipSendsToToilet = true,
    .clearsToiletOnStart = true,
};
// Here the press at the lock sets NeedToGoToToilet at once, without a line, and the locked sound
// still plays. That is why skipSendsToToilet is false: there is no dismissal to wait for.
// HasWCReson is this class's own flag, not the one Door1Manager2 reads.
inline constexpr DoorOneRow kDoor1Manager3Row{
    .door =
        {
            .locked = &flagAt<&Flags::Door1Manager3, &Flags::Door1Manager3::DoorIsLocked>,
            .side = &flagAt<&Flags::Door1Manager3, &Flags::Door1Manager3::IsItEntringOrExiting>,
            .near = &flagAt<&Flags::CheckIfCloseDoorCollider1,
                            &Flags::CheckIfCloseDoorCollider1::IsCloseToDoor>,
            .lockedOnStart = kLocked,
        },
    .hasWCReson = &flagAt<&Flags::Door1Manager3, &Flags::Door1Manager3::HasWCReson>,
    .atLock = AtLockWithReason::CountsToiletVisit,
    .skipSendsToToilet = false,
    .clearsToiletOnStart = true,
};
// The near volumes, one per door.
inline constexpr NearSensorRow kCheckIfCloseDoorCollider1Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider1, &Flags::CheckIfCloseDoorCollider1::IsCloseToDoor>};
// The flag is a plain bool, not a count of volumes. If two volumes used one row, leaving the first
// would write false while the player still stood in the second.
inline constexpr NearSensorRow kCheckIfCloseDoorCollider2Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider2, &Flags::CheckIfCloseDoorCollider2::IsCloseToDoor>};
// Serves both controller classes of door 3, so one near volume is enough whichever of them the
// scene uses.
inline constexpr NearSensorRow kCheckIfCloseDoorCollider3Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider3, &Flags::CheckIfCloseDoorCollider3::IsCloseToDoor>};
inline constexpr NearSensorRow kCheckIfCloseDoorCollider4Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider4, &Flags::CheckIfCloseDoorCollider4::IsCloseToDoor>};
inline constexpr NearSensorRow kCheckIfCloseDoorCollider5Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider5, &Flags::CheckIfCloseDoorCollider5::IsCloseToDoor>};
inline constexpr NearSensorRow kCheckIfCloseDoorCollider6Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider6, &Flags::CheckIfCloseDoorCollider6::IsCloseToDoor>};
inline constexpr NearSensorRow kCheckIfCloseDoorCollider7Row{
    &flagAt<&Flags::CheckIfCloseDoorCollider7, &Flags::CheckIfCloseDoorCollider7::IsCloseToDoor>};
inline constexpr NearSensorRow kCheckIfCloseDoorColliderWCRow{
    &flagAt<&Flags::CheckIfCloseDoorColliderWC, &Flags::CheckIfCloseDoorColliderWC::IsCloseToDoor>};

// The side volumes: entering = true marks the side from which the player walks in.
inline constexpr SideSensorRow kEnterCollider1Row{
    &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::IsItEntringOrExiting>, true};
// Shares its flag with kEnterCollider1Row and differs only in the value written. Stepping into the
// enter volume gives true, leaving it changes nothing, and stepping into the exit volume gives
// false; where the two overlap, the last one entered wins.
inline constexpr SideSensorRow kExitCollider1Row{
    &flagAt<&Flags::Door1Manager, &Flags::Door1Manager::IsItEntringOrExiting>, false};
// Writes Door1Manager2's flag, so these volumes have no effect on a door run by Door1Manager.
inline constexpr SideSensorRow kEnter2Collider1Row{
    &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExit2Collider1Row{
    &flagAt<&Flags::Door1Manager2, &Flags::Door1Manager2::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider2Row{
    &flagAt<&Flags::Door2Manager, &Flags::Door2Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider2Row{
    &flagAt<&Flags::Door2Manager, &Flags::Door2Manager::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider3Row{
    &flagAt<&Flags::Door3Manager, &Flags::Door3Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider3Row{
    &flagAt<&Flags::Door3Manager, &Flags::Door3Manager::IsItEntringOrExiting>, false};
// Door 3's second pair, for Door3Manager2. The near flag is shared between the two classes, but
// the side flag is not, hence the extra rows.
inline constexpr SideSensorRow kEnter2Collider3Row{
    &flagAt<&Flags::Door3Manager2, &Flags::Door3Manager2::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExit2Collider3Row{
    &flagAt<&Flags::Door3Manager2, &Flags::Door3Manager2::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider4Row{
    &flagAt<&Flags::Door4Manager, &Flags::Door4Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider4Row{
    &flagAt<&Flags::Door4Manager, &Flags::Door4Manager::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider5Row{
    &flagAt<&Flags::Door5Manager, &Flags::Door5Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider5Row{
    &flagAt<&Flags::Door5Manager, &Flags::Door5Manager::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider6Row{
    &flagAt<&Flags::Door6Manager, &Flags::Door6Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider6Row{
    &flagAt<&Flags::Door6Manager, &Flags::Door6Manager::IsItEntringOrExiting>, false};
inline constexpr SideSensorRow kEnterCollider7Row{
    &flagAt<&Flags::Door7Manager, &Flags::Door7Manager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitCollider7Row{
    &flagAt<&Flags::Door7Manager, &Flags::Door7Manager::IsItEntringOrExiting>, false};
// Both bathroom rows must name the side flag that kDoorWCManagerRow reads; a row pointing
// elsewhere would still compile, since every flag function has the same type.
inline constexpr SideSensorRow kEnterColliderWCRow{
    &flagAt<&Flags::DoorWCManager, &Flags::DoorWCManager::IsItEntringOrExiting>, true};
inline constexpr SideSensorRow kExitColliderWCRow{
    &flagAt<&Flags::DoorWCManager, &Flags::DoorWCManager::IsItEntringOrExiting>, false};

}  // namespace dh::doors
