// The first night's desk: the check-in (a room for five nights, which unlocks door 1), the room
// reminder whose third dismissal sends the night to the jump scare, and the way to the bathroom
// once the bed has sent the player there.
//
// Scene keys: the desk frame's, then SpamStoper2, SpeackedABwc, spamNumber.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class ColliderTable final : public DeskDialogue {
 public:
  ColliderTable();

  // Room reminders dismissed during this load of the scene.
  int spamNumber = 0;

  void describe(Wiring& w) override;

 protected:
  void laterVisit() override;

 private:
  void roomReminder();
  void askForBathroom();
  void bathroomAgain();
};

}  // namespace dh
