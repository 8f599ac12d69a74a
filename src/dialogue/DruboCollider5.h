// The fifth night's desk: the player, just come to on the lobby floor, confronts Drubo, who sets
// the challenge (forty onions in one minute, or else). Closing the talk takes the block off the
// stairs, starts the action music and switches the countdown on; every later visit has Drubo ask
// what he is waiting for, which holds the player until Space and starts nothing again.
//
// Scene keys: Timer, musicAction, then the desk frame's (E_UiLocked, IsInside, Subtitle,
// DruboTextGB, PlayerTextGB, DruboText, PlayerText, subN, youCanSkip, IsDone, SpamStoper), then
// StopCollider. Operations: YouCanSkip, YouCanNotSkip, OpenTheDoor.
#pragma once

#include "dialogue/DeskDialogue.h"

namespace dh {

class DruboCollider5 final : public DeskDialogue {
 public:
  Ref<SceneObject> Timer;  // carries the countdown; off until the challenge starts
  Ref<SoundSource> musicAction;
  Ref<SceneObject> StopCollider;  // blocks the stairs until the talk (or a reminder) is closed

  DruboCollider5();

  void describe(Wiring& w) override;
  void start() override;
  // Starts the challenge instead of unlocking a door.
  void OpenTheDoor() override;

 protected:
  void laterVisit() override;
};

}  // namespace dh
