// The volumes around each door. A near volume says whether the player stands close enough to
// work the door; a side volume latches the side he came from into the door's side flag, which
// stays as it is when he leaves the volume (and across scene loads) until he steps into the
// other side's volume. No fields, no frame work: trigger events only, and only the player's.
// The rows are in DoorRows.h.
//
// Scene keys: none.
#pragma once

#include "core/FlagAt.h"
#include "core/Player.h"
#include "core/Script.h"

namespace dh::doors {

struct NearSensorRow {
  BoolFlag near;  // the volume's IsCloseToDoor
};

struct SideSensorRow {
  BoolFlag side;  // the door's IsItEntringOrExiting
  bool entering;  // true marks the side from which the player walks in ("OpenTheDoor")
};

class NearSensor : public Script {
 public:
  explicit NearSensor(const NearSensorRow& row) : row_(row) {}

  void onTriggerEnter(Collider& other) override {
    if (isPlayer(other)) row_.near(flags()) = true;
  }
  void onTriggerExit(Collider& other) override {
    if (isPlayer(other)) row_.near(flags()) = false;
  }

 private:
  const NearSensorRow& row_;
};

class SideSensor : public Script {
 public:
  explicit SideSensor(const SideSensorRow& row) : row_(row) {}

  void onTriggerEnter(Collider& other) override {
    if (isPlayer(other)) row_.side(flags()) = row_.entering;
  }

 private:
  const SideSensorRow& row_;
};

}  // namespace dh::doors
