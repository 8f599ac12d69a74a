// The knife in room 6: taken on the fourth E press (presses count across visits), after which it
// shows in the player's hands and the next talk at the desk turns into the attack. No prompt
// shows; the knife lies lit where the player can see it.
//
// Scene keys: KnifeOnPlayer, IsInside, IsDone, SpamNumber, isComplitlyDone.
#pragma once

#include "core/Script.h"

namespace dh {

class PickUpKnife final : public Script {
 public:
  Ref<SceneObject> KnifeOnPlayer;
  bool IsInside = false;
  bool IsDone = false;
  int SpamNumber = 0;  // presses so far, never reset
  bool isComplitlyDone = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace dh
