// The room doors that run the door frame unchanged. Doors 2 and 5 stay locked unless the scene
// sets IsAlwaysOpen; door 4 opens once the second night's desk hands out the boxes; doors 6 and
// 7 open with the key behind the picture frame and the key in the open; the second class of
// door 3 is open from the start.
#pragma once

#include "doors/DoorFrame.h"

namespace dh::doors {

template <const DoorRow& Row>
class RoomDoor final : public DoorFrame {
 public:
  RoomDoor() : DoorFrame(Row) {}
};

inline constexpr DoorKey kPictureFrameKey{
    &flagAt<&Flags::pictureFraim, &Flags::pictureFraim::HasKey>, false};
inline constexpr DoorKey kSecondKey{&flagAt<&Flags::PickUpKEy2, &Flags::PickUpKEy2::hasKey2>, true};

// clang-format off
inline constexpr DoorRow kDoor2Row  = doorRow<&Flags::Door2Manager,  &Flags::CheckIfCloseDoorCollider2>(kLocked);
inline constexpr DoorRow kDoor3bRow = doorRow<&Flags::Door3Manager2, &Flags::CheckIfCloseDoorCollider3>(kUnlocked);
inline constexpr DoorRow kDoor4Row  = doorRow<&Flags::Door4Manager,  &Flags::CheckIfCloseDoorCollider4>(kLocked);
inline constexpr DoorRow kDoor5Row  = doorRow<&Flags::Door5Manager,  &Flags::CheckIfCloseDoorCollider5>(kLocked);
inline constexpr DoorRow kDoor6Row  = doorRow<&Flags::Door6Manager,  &Flags::CheckIfCloseDoorCollider6>(kLocked, kPictureFrameKey);
inline constexpr DoorRow kDoor7Row  = doorRow<&Flags::Door7Manager,  &Flags::CheckIfCloseDoorCollider7>(kLocked, kSecondKey);
// clang-format on

using Door2Manager = RoomDoor<kDoor2Row>;
using Door3Manager2 = RoomDoor<kDoor3bRow>;
using Door4Manager = RoomDoor<kDoor4Row>;
using Door5Manager = RoomDoor<kDoor5Row>;
using Door6Manager = RoomDoor<kDoor6Row>;
using Door7Manager = RoomDoor<kDoor7Row>;

}  // namespace dh::doors
