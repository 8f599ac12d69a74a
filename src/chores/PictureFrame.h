// The picture in the second-floor corridor: each E press turns it 2 degrees about its own x
// axis, and the 45th press, a quarter turn in all, reveals the key behind it and takes it in the
// same frame; the key opens door 6. No prompt shows: a curious player finds it. Presses count
// across visits.
//
// Scene keys: KeyPickUp, IsInside, IsDone, SpamNumber, Picture, Key, canPickUpKey,
// isComplitlyDone.
#pragma once

#include "core/Script.h"

namespace dh {

class pictureFraim final : public Script {
 public:
  Ref<SoundSource> KeyPickUp;
  bool IsInside = false;
  bool IsDone = false;  // the key was taken; cleared when the player leaves
  int SpamNumber = 0;   // presses so far, never reset
  Ref<SceneObject> Picture;
  Ref<SceneObject> Key;
  bool canPickUpKey = false;
  bool isComplitlyDone = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace dh
