// The midnight desk: Drubo is back and wonders why the player is awake; the talk unlocks door 1
// and lets the midnight bed take him. Every later visit sends him to bed again.
//
// Scene keys: the desk frame's. Operations: the desk frame's.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class ColliderTableMIDnight3 final : public DeskDialogue {
 public:
  ColliderTableMIDnight3();

 protected:
  void laterVisit() override;

 private:
  void endTalk();
};

}  // namespace dh
