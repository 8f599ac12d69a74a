// The one-off scares, each on a trigger volume that answers only the player.
//
// WTF: his outburst at what he finds; it holds him until Space, and the Space puts Drubo
// behind the bathroom door. Scene keys: IsInside, Subtitle, DruboTextGB, PlayerTextGB,
// PlayerText.
// gilich: a glitch that plays its effect and sound, drops the player through the floor 3 s later
// and ends the game 3 s after that. Scene keys: GlichSound, Colliders, IsInside, IsDone,
// glichAnim, isComplitlyDone; operations DropPlayer, Quit.
// JumpScare: while armed, shows Drubo's figure and a light as the player walks in. Nothing in
// the story arms it. Scene keys: DruboJumpScare, light; operation JumpScaree.
// GoParty: walking in asks for an advert and goes to the party. No scene keys.
#pragma once

#include "core/Script.h"

namespace dh {

class WTF final : public Script {
 public:
  bool IsInside = false;  // he is inside and the line has been shown
  Ref<SceneObject> Subtitle;
  Ref<SceneObject> DruboTextGB;
  Ref<SceneObject> PlayerTextGB;
  Ref<TextLabel> PlayerText;

  void describe(Wiring& w) override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

class gilich final : public Script {
 public:
  Ref<SoundSource> GlichSound;
  Ref<SceneObject> Colliders;  // what he stands on here; switched off to drop him
  bool IsInside = false;
  bool IsDone = false;
  Ref<Animator> glichAnim;
  bool isComplitlyDone = false;  // fired; never again in this scene

  void describe(Wiring& w) override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void DropPlayer();
  void Quit();
};

class JumpScare final : public Script {
 public:
  Ref<SceneObject> DruboJumpScare;
  Ref<SceneObject> light;

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerEnter(Collider& other) override;

  void JumpScaree();
};

class GoParty final : public Script {
 public:
  void onTriggerEnter(Collider& other) override;
};

}  // namespace dh
