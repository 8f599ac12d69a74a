// Two doors outside the door frame. JustLocked never opens: it shows the prompt while the
// player stands before it and rattles on every E press. LuckDoorCollider, while armed, greets
// the player in Drubo's voice, springs a jump scare and ends the game with the world frozen and
// silent. Nothing in the story arms it yet, so it stays quiet unless CanLock is set.
//
// Scene keys: JustLocked: LockSound, IsInside, E_UiLocked. LuckDoorCollider: JumpScare,
// OhHelloThere, DruboHeadJumpscare; operations JumpScaree, FinishGame.
#pragma once

#include "core/Player.h"
#include "core/Script.h"
#include "core/Wired.h"

namespace dh::doors {

class JustLocked final : public Script {
 public:
  void describe(Wiring& w) override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  Ref<SoundSource> LockSound;
  bool IsInside = false;
  Ref<Animator> E_UiLocked;
};

class LuckDoorCollider final : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

  void JumpScaree();
  void FinishGame();

  Ref<SoundSource> JumpScare;
  Ref<SoundSource> OhHelloThere;
  Ref<SceneObject> DruboHeadJumpscare;

 private:
  bool SpamStoper = false;  // the sequence has started in this scene
};

}  // namespace dh::doors
