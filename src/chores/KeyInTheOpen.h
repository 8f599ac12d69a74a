// The key lying in the open, shown once the third night's floor is clean: one E press takes it,
// and with it door 7 opens. The prompt stays until the player walks away.
//
// Scene keys: IsInside, IsDone, E_UiLocked, KeySound, Key.
#pragma once

#include "core/Script.h"

namespace dh {

class PickUpKEy2 final : public Script {
 public:
  bool IsInside = false;
  bool IsDone = false;  // taken; never cleared
  Ref<Animator> E_UiLocked;
  Ref<SoundSource> KeySound;
  Ref<SceneObject> Key;

  void describe(Wiring& w) override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

}  // namespace dh
