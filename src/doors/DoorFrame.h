// The door controller every openable hotel door runs: the prompt shows while the player is near,
// E opens the door to the side he came from (or rattles it while it is locked), and the door
// closes once he walks away. One opening per approach. Locking is the class's DoorIsLocked
// flag, so desks and chores lock and unlock doors by writing it.
//
// Scene keys: WorkIsDone, E_UiLocked, IsAlwaysOpen, DoorAnimator, OpenDoorSound,
// LockedDoorSound.
#pragma once

#include "core/FlagAt.h"
#include "core/Script.h"
#include "core/Wired.h"

namespace dh::doors {

// A key flag that opens the door as well as IsAlwaysOpen does. Scene start clears it so that a
// key taken in an earlier scene does not open the door of a new one.
struct DoorKey {
  BoolFlag flag = nullptr;
  bool clearedBeforeLocking = false;
};

// What tells one door controller class from another; the rows are in DoorRows.h.
struct DoorRow {
  BoolFlag locked;  // the class's DoorIsLocked
  BoolFlag side;    // the class's IsItEntringOrExiting: true = the player came in
  BoolFlag near;    // IsCloseToDoor of the door's near volume
  bool lockedOnStart;
  DoorKey key = {};
};

inline constexpr bool kLocked = true;
inline constexpr bool kUnlocked = false;

class DoorFrame : public Script {
 public:
  explicit DoorFrame(const DoorRow& row) : row_(row) {}

  void describe(Wiring& w) override;
  void start() override;
  void update() override;

  bool WorkIsDone = false;
  Ref<Animator> E_UiLocked;
  bool IsAlwaysOpen = false;
  Ref<Animator> DoorAnimator;
  Ref<SoundSource> OpenDoorSound;
  Ref<SoundSource> LockedDoorSound;

 protected:
  // E at the locked door; the plain door only rattles.
  virtual void lockedPress() { play(LockedDoorSound); }
  // Right after the door swung open, the log line and the door parameter already written.
  virtual void opened(bool /*entering*/) {}
  // The player is away from the door, before a pending close-down runs.
  virtual void away() {}

  bool& locked() { return row_.locked(flags()); }

 private:
  const DoorRow& row_;
  bool StopSpamer_E_sprit = true;  // true = nothing left to close down
};

}  // namespace dh::doors
