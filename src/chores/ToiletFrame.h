// A toilet: E in its volume uses it. The first two nights' toilets take the player out of the
// world for a six-second visit (a stand-in object shows in his place) and flush when he comes
// back; the quick one flushes at once. What using one unlocks is each toilet's own.
//
// Scene keys: player and ShitG (toilets with a visit), ToiletSound, E_UiLocked, IsInside, IsDone.
#pragma once

#include "core/FlagAt.h"
#include "core/Script.h"
#include "core/Wired.h"

namespace dh {

// What sets one toilet apart; the rows are in ToiletRows.h. Using the toilet (or, with a visit,
// the visit's end) writes the same kinds of flag for every toilet: the door it opens, the
// bathroom reason it settles, the desk it silences, and the bed it lets accept the player.
struct ToiletRow {
  BoolFlag canSleep;                 // false on scene start, true once used
  BoolFlag needToGoToToilet;         // false once used
  BoolFlag door;                     // the DoorIsLocked cleared once used
  BoolFlag silencedDesk = nullptr;   // a desk's DoNothing set once used
  BoolFlag settledReason = nullptr;  // a door's HasWCReson cleared once used
  // Also needed before the toilet reacts to the player walking in (null: nothing more).
  BoolFlag mayEnter = nullptr;
  BoolFlag raisedOnStart = nullptr;  // set true on scene start, before canSleep is cleared
  bool hidesStandInOnStart = false;
  // A six-second visit out of the world; otherwise the toilet flushes on use.
  bool hasVisit = true;
  // The flags are written as the visit ends rather than as the toilet is used.
  bool writesOnFinish = false;
};

class ToiletFrame : public Script {
 public:
  Ref<SceneObject> player;
  Ref<SceneObject> ShitG;
  Ref<SoundSource> ToiletSound;
  Ref<Animator> E_UiLocked;
  bool IsInside = false;
  bool IsDone = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The visit is over: the player is back and the toilet flushes.
  void FinishT();

 protected:
  explicit ToiletFrame(const ToiletRow& row) : row_(row) {}

 private:
  void use();
  void setPrompt(bool shown);
  void flush();
  // The flags a finished use writes: door, desk, bed and reason.
  void writeUsed();

  const ToiletRow& row_;
};

// A sound that the toilet visit's scene data plays (the stand-in's animation calls Fart).
//
// Scene keys: FartSFX; operation Fart.
class ShitSound final : public Script {
 public:
  Ref<SoundSource> FartSFX;

  void describe(Wiring& w) override;
  void Fart() { play(FartSFX); }
};

}  // namespace dh
