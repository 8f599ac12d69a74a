// The volumes around each door. A near volume says whether the player stands close enough to
// work the door; a side volume latches the side he came from into the door's side flag, which
// stays as it is when he leaves the volume (and across scene loads) until he steps into the
// other side's volume. No fields, no frame work: trigger events only, and only the player's.
//
// Scene keys: none.
#pragma once

#include "core/Script.h"
#include "doors/DoorKit.h"

namespace dh::doors {

template <auto Sensor>
class NearSensor final : public Script {
 public:
  void onTriggerEnter(Collider& other) override {
    if (isPlayer(other)) nearFlagOf<Sensor>(flags()) = true;
  }
  void onTriggerExit(Collider& other) override {
    if (isPlayer(other)) nearFlagOf<Sensor>(flags()) = false;
  }
};

// Entering = true marks the side from which the player walks in ("OpenTheDoor").
template <auto Door, bool Entering>
class SideSensor final : public Script {
 public:
  void onTriggerEnter(Collider& other) override {
    if (isPlayer(other)) sideFlagOf<Door>(flags()) = Entering;
  }
};

using CheckIfCloseDoorCollider1 = NearSensor<&Flags::CheckIfCloseDoorCollider1>;
using CheckIfCloseDoorCollider2 = NearSensor<&Flags::CheckIfCloseDoorCollider2>;
using CheckIfCloseDoorCollider3 = NearSensor<&Flags::CheckIfCloseDoorCollider3>;
using CheckIfCloseDoorCollider4 = NearSensor<&Flags::CheckIfCloseDoorCollider4>;
using CheckIfCloseDoorCollider5 = NearSensor<&Flags::CheckIfCloseDoorCollider5>;
using CheckIfCloseDoorCollider6 = NearSensor<&Flags::CheckIfCloseDoorCollider6>;
using CheckIfCloseDoorCollider7 = NearSensor<&Flags::CheckIfCloseDoorCollider7>;
using CheckIfCloseDoorColliderWC = NearSensor<&Flags::CheckIfCloseDoorColliderWC>;

// Door 1 and door 3 each have a second controller class with side volumes of its own.
using EnterCollider1 = SideSensor<&Flags::Door1Manager, true>;
using ExitCollider1 = SideSensor<&Flags::Door1Manager, false>;
using Enter2Collider1 = SideSensor<&Flags::Door1Manager2, true>;
using Exit2Collider1 = SideSensor<&Flags::Door1Manager2, false>;
using EnterCollider2 = SideSensor<&Flags::Door2Manager, true>;
using ExitCollider2 = SideSensor<&Flags::Door2Manager, false>;
using EnterCollider3 = SideSensor<&Flags::Door3Manager, true>;
using ExitCollider3 = SideSensor<&Flags::Door3Manager, false>;
using Enter2Collider3 = SideSensor<&Flags::Door3Manager2, true>;
using Exit2Collider3 = SideSensor<&Flags::Door3Manager2, false>;
using EnterCollider4 = SideSensor<&Flags::Door4Manager, true>;
using ExitCollider4 = SideSensor<&Flags::Door4Manager, false>;
using EnterCollider5 = SideSensor<&Flags::Door5Manager, true>;
using ExitCollider5 = SideSensor<&Flags::Door5Manager, false>;
using EnterCollider6 = SideSensor<&Flags::Door6Manager, true>;
using ExitCollider6 = SideSensor<&Flags::Door6Manager, false>;
using EnterCollider7 = SideSensor<&Flags::Door7Manager, true>;
using ExitCollider7 = SideSensor<&Flags::Door7Manager, false>;
using EnterColliderWC = SideSensor<&Flags::DoorWCManager, true>;
using ExitColliderWC = SideSensor<&Flags::DoorWCManager, false>;

}  // namespace dh::doors
