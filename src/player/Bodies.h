// The four player bodies: three are a row of BodyRows.h; the chased body, CharacterControler2,
// adds scene keys DruboRunnign, DrubosHead, JumpscareSound, JumpScareUi and
// the operations JumpScareNow, DruboIncome, SS.
#pragma once

#include "player/BodyRows.h"

namespace dh {

// The chase nightmare's body also keeps the nightmare's clock: Drubo runs after 10 s, the jump
// scare comes when he catches the player or at 70 s, and 2 s after it the midnight scene loads.
class CharacterControler2 final : public PlayerBody {
 public:
  CharacterControler2() : PlayerBody(kCharacterControler2Row) {}

  Ref<SceneObject> DruboRunnign;
  Ref<SceneObject> DrubosHead;
  Ref<SceneObject> JumpscareSound;  // its sound plays as it becomes active
  Ref<SceneObject> JumpScareUi;

  void describe(Wiring& w) override;
  void update() override;

  void JumpScareNow();
  void DruboIncome();
  void SS();

 private:
  bool StopSpamOnJumpScare = false;
};

}  // namespace dh
