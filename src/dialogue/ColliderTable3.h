// The third night's desk: Drubo hears about the nightmare and sends the player for the broom in
// the room of the boxes; the talk unlocks door 1 and puts the quick toilet out of use. Until the
// floor is clean he repeats the order; once it is clean the desk falls silent, and a player who
// still stands at it is let go, with door 1 locked again, by his next Space.
//
// Scene keys: the desk frame's. Operations: the desk frame's.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class ColliderTable3 final : public DeskDialogue {
 public:
  ColliderTable3();

 protected:
  void laterVisit() override;

 private:
  void endTalk();
  void closeAfterCleaning();
};

}  // namespace dh
