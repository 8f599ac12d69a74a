// The door classes that are a frame and a row of DoorRows.h and nothing more. Doors 2 and 5 stay
// locked unless the scene sets IsAlwaysOpen; door 4 opens once the second night's desk hands out
// the boxes; doors 6 and 7 open with the key behind the picture frame and the key in the open;
// the second class of door 3 is open from the start. Door 1's three classes run the DoorOne frame;
// the sensor classes run NearSensor and SideSensor.
#pragma once

#include "core/Family.h"
#include "doors/DoorRows.h"

namespace dh::doors {

using Door2Manager = Member<DoorFrame, kDoor2ManagerRow>;
using Door3Manager2 = Member<DoorFrame, kDoor3Manager2Row>;
using Door4Manager = Member<DoorFrame, kDoor4ManagerRow>;
using Door5Manager = Member<DoorFrame, kDoor5ManagerRow>;
using Door6Manager = Member<DoorFrame, kDoor6ManagerRow>;
using Door7Manager = Member<DoorFrame, kDoor7ManagerRow>;

using Door1Manager = Member<DoorOne, kDoor1ManagerRow>;
using Door1Manager2 = Member<DoorOne, kDoor1Manager2Row>;
using Door1Manager3 = Member<DoorOne, kDoor1Manager3Row>;

using CheckIfCloseDoorCollider1 = Member<NearSensor, kCheckIfCloseDoorCollider1Row>;
using CheckIfCloseDoorCollider2 = Member<NearSensor, kCheckIfCloseDoorCollider2Row>;
using CheckIfCloseDoorCollider3 = Member<NearSensor, kCheckIfCloseDoorCollider3Row>;
using CheckIfCloseDoorCollider4 = Member<NearSensor, kCheckIfCloseDoorCollider4Row>;
using CheckIfCloseDoorCollider5 = Member<NearSensor, kCheckIfCloseDoorCollider5Row>;
using CheckIfCloseDoorCollider6 = Member<NearSensor, kCheckIfCloseDoorCollider6Row>;
using CheckIfCloseDoorCollider7 = Member<NearSensor, kCheckIfCloseDoorCollider7Row>;
using CheckIfCloseDoorColliderWC = Member<NearSensor, kCheckIfCloseDoorColliderWCRow>;

// Door 1 and door 3 each have a second controller class with side volumes of its own.
using EnterCollider1 = Member<SideSensor, kEnterCollider1Row>;
using ExitCollider1 = Member<SideSensor, kExitCollider1Row>;
using Enter2Collider1 = Member<SideSensor, kEnter2Collider1Row>;
using Exit2Collider1 = Member<SideSensor, kExit2Collider1Row>;
using EnterCollider2 = Member<SideSensor, kEnterCollider2Row>;
using ExitCollider2 = Member<SideSensor, kExitCollider2Row>;
using EnterCollider3 = Member<SideSensor, kEnterCollider3Row>;
using ExitCollider3 = Member<SideSensor, kExitCollider3Row>;
using Enter2Collider3 = Member<SideSensor, kEnter2Collider3Row>;
using Exit2Collider3 = Member<SideSensor, kExit2Collider3Row>;
using EnterCollider4 = Member<SideSensor, kEnterCollider4Row>;
using ExitCollider4 = Member<SideSensor, kExitCollider4Row>;
using EnterCollider5 = Member<SideSensor, kEnterCollider5Row>;
using ExitCollider5 = Member<SideSensor, kExitCollider5Row>;
using EnterCollider6 = Member<SideSensor, kEnterCollider6Row>;
using ExitCollider6 = Member<SideSensor, kExitCollider6Row>;
using EnterCollider7 = Member<SideSensor, kEnterCollider7Row>;
using ExitCollider7 = Member<SideSensor, kExitCollider7Row>;
using EnterColliderWC = Member<SideSensor, kEnterColliderWCRow>;
using ExitColliderWC = Member<SideSensor, kExitColliderWCRow>;

}  // namespace dh::doors
