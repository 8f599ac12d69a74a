#include "player/Bodies.h"

#include "core/SceneNames.h"

namespace dh {

void CharacterControler2::describe(Wiring& w) {
  w.field("DruboRunnign", DruboRunnign);
  w.field("DrubosHead", DrubosHead);
  w.field("JumpscareSound", JumpscareSound);
  w.field("JumpScareUi", JumpScareUi);
  PlayerBody::describe(w);
  w.op("JumpScareNow", &CharacterControler2::JumpScareNow);
  w.op("DruboIncome", &CharacterControler2::DruboIncome);
  w.op("SS", &CharacterControler2::SS);
}

void CharacterControler2::update() {
  // The capture flag is never cleared, so a second visit to the nightmare scares at once.
  if (flags().CharacterControler2.JumpScareBool && !StopSpamOnJumpScare) {
    JumpScareNow();
    StopSpamOnJumpScare = true;
  }
  // Asked again every frame: from 10 s on Drubo is set running every frame, from 70 s on the
  // scare repeats every frame. Only the first SS matters, the load ends the scene.
  invoke(&CharacterControler2::JumpScareNow, 70.0);
  invoke(&CharacterControler2::DruboIncome, 10.0);
  PlayerBody::update();
}

void CharacterControler2::JumpScareNow() {
  setActive(DrubosHead, true);
  setActive(JumpscareSound, true);
  invoke(&CharacterControler2::SS, 2.0);
  setActive(JumpScareUi, true);
}

void CharacterControler2::DruboIncome() { setActive(DruboRunnign, true); }

void CharacterControler2::SS() { showAdThenLoad(game(), scene::ThirdMIDNight); }

}  // namespace dh
