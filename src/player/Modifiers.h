// Small scripts that change the player's state from the scene: slow zones, the sleep marker
// that the sleep animation raises, and the hand-over from the stand-up animation to the body.
//
// Scene keys: SlowDown and SlowDownMIDnight3 (SlowZoneRows.h): camAnimator, Walking, spanS. Sleep:
// operation sleep. StandUpAnimation: Player; operation FinishStandUp.
#pragma once

#include "core/FlagAt.h"
#include "core/Script.h"

namespace dh {

// A slow zone for one body; the rows are in SlowZoneRows.h. All zones of a body share its SlowD
// flag: leaving any zone that set it clears it, even while the player still stands in another.
struct SlowZoneRow {
  BoolFlag SlowD;
};

class SlowZone : public Script {
 public:
  explicit SlowZone(const SlowZoneRow& row) : row_(row) {}

  Ref<Animator> camAnimator;  // kept for the scene data; the zone never touches it
  Ref<SoundSource> Walking;   // likewise
  bool spanS = false;         // this zone has set the flag and not cleared it yet

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerStay(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  const SlowZoneRow& row_;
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
