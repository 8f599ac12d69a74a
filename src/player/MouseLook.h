// Looking around: pitches the view it sits on within straight up and straight down, and turns
// the player's body about the vertical, which also turns the walking direction. Nothing holds
// it: a player held still at the desk can still look around.
//
// Scene keys: mouseSensitivity, playerBody, xRotation, horiRotHelper.
#pragma once

#include "core/Script.h"

namespace dh {

class mouseLook final : public Script {
 public:
  float mouseSensitivity = 100.0f;  // degrees per second at full deflection and factor 1
  Ref<SceneObject> playerBody;
  float xRotation = 0.0f;  // the view's pitch in degrees
  Ref<SceneObject> horiRotHelper;

  void describe(Wiring& w) override;
  void update() override;
};

}  // namespace dh
