// Small scripts that change the player's state from the scene: slow zones, the sleep marker
// that the sleep animation raises, and the hand-over from the stand-up animation to the body.
//
// Scene keys: SlowDown and SlowDownMIDnight3: camAnimator, Walking, spanS. Sleep: operation
// sleep. StandUpAnimation: Player; operation FinishStandUp.
#pragma once

#include "core/Script.h"

namespace dh {

// A slow zone for the body whose SlowD flag `slowFlag` names. All zones of a body share that one
// flag: leaving any zone that set it clears it, even while the player still stands in another.
class SlowZone : public Script {
 public:
  Ref<Animator> camAnimator;  // kept for the scene data; the zone never touches it
  Ref<SoundSource> Walking;   // likewise
  bool spanS = false;         // this zone has set the flag and not cleared it yet

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  explicit SlowZone(bool& (*slowFlag)(Flags&)) : slowFlag_(slowFlag) {}

 private:
  bool& (*slowFlag_)(Flags&);
};

class SlowDown final : public SlowZone {
 public:
  SlowDown() : SlowZone([](Flags& f) -> bool& { return f.CharacterControler.SlowD; }) {}
};

class SlowDownMIDnight3 final : public SlowZone {
 public:
  SlowDownMIDnight3() : SlowZone([](Flags& f) -> bool& { return f.CharacterControlerMID.SlowD; }) {}
};

// Owns Sleep.SLP, which the beds watch to end the night.
class Sleep final : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  // Invoked by the sleep animation once the player lies asleep.
  void sleep();
};

class StandUpAnimation final : public Script {
 public:
  Ref<SceneObject> Player;  // the body, inactive until the stand-up has played

  void describe(Wiring& w) override;
  // Invoked at the end of the stand-up animation.
  void FinishStandUp();
};

}  // namespace dh
