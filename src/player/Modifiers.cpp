/*
 * Turns trigger contacts and animation callbacks into writes on the shared flags, which PlayerBody
 * reads when it picks a gait.
 */
#include "player/Modifiers.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

void SlowZone::describe(Wiring& w) {
  w.optional("camAnimator", camAnimator);
  w.optional("Walking", Walking);
  w.field("spanS", spanS);
}

void SlowZone::start() { spanS = false; }

void SlowZone::onTriggerStay(Collider& other) {
  // Stay repeats while the player is inside; spanS lets only the first call of a visit write the
  // flag.
  if (isPlayer(other) && !spanS) {
    row_.SlowD(flags()) = true;
    spanS = true;
  }
}

void SlowZone::onTriggerExit(Collider& other) {
  if (isPlayer(other) && spanS) {
    row_.SlowD(flags()) = false;
    spanS = false;
  }
}

void Sleep::describe(Wiring& w) { w.op("sleep", &Sleep::sleep); }

void Sleep::start() { flags().Sleep.SLP = false; }

void Sleep::sleep() {
  flags().Sleep.SLP = true;
  // Whatever slowed or stopped time before, the night ends at normal speed.
  game().setTimeScale(1.0f);
}

void StandUpAnimation::describe(Wiring& w) {
  w.field("Player", Player);
  w.op("FinishStandUp", &StandUpAnimation::FinishStandUp);
}

void StandUpAnimation::FinishStandUp() {
  setActive(Player, true);
  // Destroying comes last, as it ends the object this script itself sits on.
  object().destroy();
}

}  // namespace dh
