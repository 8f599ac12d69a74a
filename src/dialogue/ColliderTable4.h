// The fourth night's desk: the player asks whether all is well, Drubo blames the lights, asks
// whether he is scared of blood and sends him to clean the bathroom with the broom again. The
// talk unlocks door 1 and the bathroom door; every later visit shouts the order again and
// unlocks door 1.
//
// Scene keys: the desk frame's. Operations: the desk frame's.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class ColliderTable4 final : public DeskDialogue {
 public:
  ColliderTable4();

 protected:
  void laterVisit() override;

 private:
  void endTalk();
};

}  // namespace dh
