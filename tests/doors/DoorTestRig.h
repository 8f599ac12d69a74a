// A door on a bare floor plan for the door tests: the controller with its prompt, door
// animator and two sounds, a near volume around the door and one side volume on each side.
// Scripts are made through the registration table by class name, as scene files make them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "doors/DoorFrame.h"
#include "game/registerScripts.h"
#include "support/PlayerRig.h"

namespace dh::doortest {

using test::TestGame;

// The player walks in from -z (the entering side) and out from +z (the exiting side).
inline const Vec3 kAway{30, 1, 0};
inline const Vec3 kAtDoor{0, 1, 0};
inline const Vec3 kEnteringSide{0, 1, -3};
inline const Vec3 kExitingSide{0, 1, 3};

inline const ScriptRegistry& registeredScripts() {
  static const ScriptRegistry registry = [] {
    ScriptRegistry r;
    registerScripts(r);
    return r;
  }();
  return registry;
}

// Adds the registered script `className` to `o`; null when no such class is registered.
inline Script* addRegistered(engine::Object& o, const std::string& className) {
  auto script = registeredScripts().create(className);
  if (!script) return nullptr;
  return o.addScript(className, std::move(script));
}

class DoorRig : public test::PlayerRig {
 public:
  DoorRig() : PlayerRig(kAtDoor, kAway) {}

  engine::AnimatorComponent& prompt = t.animator(t.object("Prompt"));
  engine::AnimatorComponent& doorAnim = t.animator(t.object("DoorLeaf"));
  engine::SoundSourceComponent& openSound = t.sound(t.object("OpenSound"));
  engine::SoundSourceComponent& lockedSound = t.sound(t.object("LockedSound"));

  // The controller `className` on its own object, its frame fields wired; null if unknown.
  template <class D = doors::DoorFrame>
  D* door(const std::string& className) {
    auto* d = dynamic_cast<D*>(addRegistered(t.object(className), className));
    if (!d) return nullptr;
    d->E_UiLocked = test::wire<Animator>(prompt);
    d->DoorAnimator = test::wire<Animator>(doorAnim);
    d->OpenDoorSound = test::wire<SoundSource>(openSound);
    d->LockedDoorSound = test::wire<SoundSource>(lockedSound);
    return d;
  }
  // A trigger volume carrying the sensor `className`; false if no such class is registered.
  bool volume(const std::string& className, Vec3 at, Vec3 size = {4, 2, 2}) {
    auto& o = t.object(className, nullptr, at);
    t.trigger(o, size);
    return addRegistered(o, className) != nullptr;
  }
  bool sensors(const std::string& nearClass, const std::string& enterClass,
               const std::string& exitClass) {
    return volume(nearClass, kAtDoor) && volume(enterClass, kEnteringSide) &&
           volume(exitClass, kExitingSide);
  }

  // Through one side volume and on into the near volume.
  void approach(bool entering) {
    walkTo(entering ? kEnteringSide : kExitingSide);
    walkIn();
  }
  void walkAway() { walkOut(); }

  bool promptShown() const { return prompt.getBool("FadeIn"); }
  bool openedIn() const { return doorAnim.getBool("OpenTheDoor"); }
  bool openedOut() const { return doorAnim.getBool("IOpenTheDoor"); }
  bool shut() const { return !openedIn() && !openedOut(); }
  unsigned rattles() const { return lockedSound.playSerial; }
  unsigned openings() const { return openSound.playSerial; }
};

}  // namespace dh::doortest
