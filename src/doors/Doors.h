// Every door script, for the registration table.
#pragma once

#include "doors/BathroomDoor.h"
#include "doors/BodyBagDoor.h"
#include "doors/DoorOne.h"
#include "doors/DoorSensors.h"
#include "doors/LockedDoors.h"
#include "doors/RoomDoors.h"
