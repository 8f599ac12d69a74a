// Door 3, the player's room: the door frame, and a body bag that drops in the corridor when he
// opens the door from inside the room. The bag is removed 2 s after it drops.
//
// Scene keys: the door frame's keys, BodyBagAnimator, BodyBagObject; operation Destroyit.
#pragma once

#include "doors/DoorFrame.h"

namespace dh::doors {

class Door3Manager final : public DoorFrame {
 public:
  Door3Manager();

  void describe(Wiring& w) override;
  void start() override;

  void Destroyit();

  Ref<Animator> BodyBagAnimator;  // "Startt" plays the drop
  Ref<SceneObject> BodyBagObject;

 protected:
  void opened(bool entering) override;
};

}  // namespace dh::doors
