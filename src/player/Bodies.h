// The four player bodies. Each scene's scripts steer the body of that scene through its flag
// group: CharacterControler in the first four nights, CharacterControlerB in the fifth,
// CharacterControlerMID at midnight, CharacterControler2 in the chase nightmare.
//
// CharacterControler2 adds scene keys DruboRunnign, DrubosHead, JumpscareSound, JumpScareUi and
// the operations JumpScareNow, DruboIncome, SS.
#pragma once

#include "player/PlayerBody.h"

namespace dh {

class CharacterControler final : public PlayerBody<&Flags::CharacterControler, WalkerTraits> {};

// The fifth night's body: no entrance sound.
struct OnionNightTraits : WalkerTraits {
  static constexpr bool hasDoorSound = false;
  static constexpr bool hasWalkingClip = false;
};

class CharacterControlerB final : public PlayerBody<&Flags::CharacterControlerB, OnionNightTraits> {
};

// The midnight body has no jump-scare light, and keeps a hold that the midnight scripts left.
struct MidnightTraits : WalkerTraits {
  static constexpr ScareMirror mirror = ScareMirror::None;
  static constexpr bool hasDoorSound = false;
  static constexpr bool hasWalkingClip = false;
  static constexpr bool marksResetPos = false;
  static constexpr bool releasesOnStart = false;
};

class CharacterControlerMID final
    : public PlayerBody<&Flags::CharacterControlerMID, MidnightTraits> {};

// The chased body: sprints anywhere and faster, nothing ever holds or slows it.
struct PursuedTraits : WalkerTraits {
  static constexpr ScareMirror mirror = ScareMirror::CameraOnly;
  static constexpr bool hasDoorSound = false;
  static constexpr bool marksResetPos = false;
  static constexpr bool releasesOnStart = false;
  static constexpr bool allowsSprintOnStart = false;
  static constexpr bool sprintNeedsCanS = false;
  static constexpr Gait sprint{1.2f, 1.2f, 2.0f};
};

// The chase nightmare's body also keeps the nightmare's clock: Drubo runs after 10 s, the jump
// scare comes when he catches the player or at 70 s, and 2 s after it the midnight scene loads.
class CharacterControler2 final : public PlayerBody<&Flags::CharacterControler2, PursuedTraits> {
 public:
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
