// The second night's desk: Drubo asks about the day and hands out the boxes job (door 4 opens
// and the pick-up spot goes live), reminds the player of the boxes until they are upstairs, says
// goodnight once they are (door 1 locks and the player is sent to the bathroom first), and, if
// the player comes back holding the knife, is killed: the hotel's exit then lets him out.
//
// Scene keys: Hit, KnifeAnimation, DruboJump, MaterialAnim, then the desk frame's.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class ColliderTable2 final : public DeskDialogue {
 public:
  ColliderTable2();

  Ref<SoundSource> Hit;
  Ref<Animator> KnifeAnimation;
  Ref<Animator> DruboJump;
  Ref<Animator> MaterialAnim;

  void describe(Wiring& w) override;

  // Runs as the line that asks for the boxes is passed.
  void handOutBoxes();

 protected:
  void laterVisit() override;

 private:
  void kill();
  void jobsEnd();
  void boxesReminder();
};

}  // namespace dh
