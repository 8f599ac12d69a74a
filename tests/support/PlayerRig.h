// The interaction tests' rig: a headless game with a player who walks between a spot inside the
// volume under test and one outside it and presses keys one frame at a time, and one-line wiring
// of a component or an object into a script's reference.
#pragma once

#include "support/TestSupport.h"

namespace dh::test {

template <class T, class C>
Ref<T> wire(C& component) {
  return component.owner().template ref<T>(&component);
}
inline Ref<SceneObject> wire(engine::Object& o) { return o.ref<SceneObject>(&o); }

class PlayerRig {
 public:
  // The player starts outside.
  PlayerRig(Vec3 inside, Vec3 outside)
      : player(t.player(outside)), inside_(inside), outside_(outside) {}

  TestGame t;
  engine::Object& player;

  void walkIn() { walkTo(inside_); }
  void walkOut() { walkTo(outside_); }
  void walkTo(Vec3 at) {
    t.teleport(player, at);
    t.frame();
  }
  void press(Key k) {
    t.press(k);
    t.frame();
  }
  void pressE() { press(Key::E); }
  void space() { press(Key::Space); }

 private:
  Vec3 inside_;
  Vec3 outside_;
};

}  // namespace dh::test
