// The door classes that are a frame and a row of DoorRows.h and nothing more. Doors 2 and 5 stay
// locked unless the scene sets IsAlwaysOpen; door 4 opens once the second night's desk hands out
// the boxes; doors 6 and 7 open with the key behind the picture frame and the key in the open;
// the second class of door 3 is open from the start. Door 1's three classes run the DoorOne frame.
#pragma once

#include "doors/DoorRows.h"

namespace dh::doors {

template <const DoorRow& Row>
class RoomDoor final : public DoorFrame {
 public:
  RoomDoor() : DoorFrame(Row) {}
};

using Door2Manager = RoomDoor<kDoor2ManagerRow>;
using Door3Manager2 = RoomDoor<kDoor3Manager2Row>;
using Door4Manager = RoomDoor<kDoor4ManagerRow>;
using Door5Manager = RoomDoor<kDoor5ManagerRow>;
using Door6Manager = RoomDoor<kDoor6ManagerRow>;
using Door7Manager = RoomDoor<kDoor7ManagerRow>;

using Door1Manager = DoorOneClass<kDoor1ManagerRow>;
using Door1Manager2 = DoorOneClass<kDoor1Manager2Row>;
using Door1Manager3 = DoorOneClass<kDoor1Manager3Row>;

using CheckIfCloseDoorCollider1 = NearSensor<kCheckIfCloseDoorCollider1Row>;
using CheckIfCloseDoorCollider2 = NearSensor<kCheckIfCloseDoorCollider2Row>;
using CheckIfCloseDoorCollider3 = NearSensor<kCheckIfCloseDoorCollider3Row>;
using CheckIfCloseDoorCollider4 = NearSensor<kCheckIfCloseDoorCollider4Row>;
using CheckIfCloseDoorCollider5 = NearSensor<kCheckIfCloseDoorCollider5Row>;
using CheckIfCloseDoorCollider6 = NearSensor<kCheckIfCloseDoorCollider6Row>;
using CheckIfCloseDoorCollider7 = NearSensor<kCheckIfCloseDoorCollider7Row>;
using CheckIfCloseDoorColliderWC = NearSensor<kCheckIfCloseDoorColliderWCRow>;

// Door 1 and door 3 each have a second controller class with side volumes of its own.
using EnterCollider1 = SideSensor<kEnterCollider1Row>;
using ExitCollider1 = SideSensor<kExitCollider1Row>;
using Enter2Collider1 = SideSensor<kEnter2Collider1Row>;
using Exit2Collider1 = SideSensor<kExit2Collider1Row>;
using EnterCollider2 = SideSensor<kEnterCollider2Row>;
using ExitCollider2 = SideSensor<kExitCollider2Row>;
using EnterCollider3 = SideSensor<kEnterCollider3Row>;
using ExitCollider3 = SideSensor<kExitCollider3Row>;
using Enter2Collider3 = SideSensor<kEnter2Collider3Row>;
using Exit2Collider3 = SideSensor<kExit2Collider3Row>;
using EnterCollider4 = SideSensor<kEnterCollider4Row>;
using ExitCollider4 = SideSensor<kExitCollider4Row>;
using EnterCollider5 = SideSensor<kEnterCollider5Row>;
using ExitCollider5 = SideSensor<kExitCollider5Row>;
using EnterCollider6 = SideSensor<kEnterCollider6Row>;
using ExitCollider6 = SideSensor<kExitCollider6Row>;
using EnterCollider7 = SideSensor<kEnterCollider7Row>;
using ExitCollider7 = SideSensor<kExitCollider7Row>;
using EnterColliderWC = SideSensor<kEnterColliderWCRow>;
using ExitColliderWC = SideSensor<kExitColliderWCRow>;

}  // namespace dh::doors
