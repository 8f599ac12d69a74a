#include "chores/ToiletFrame.h"

#include "core/Player.h"

namespace dh {

namespace {

// The player is out of the world this long while he uses a toilet with a visit.
constexpr double kVisitSeconds = 6.0;

}  // namespace

void ToiletFrame::describe(Wiring& w) {
  if (row_.hasVisit) {
    w.field("player", player);
    w.field("ShitG", ShitG);
  }
  w.field("ToiletSound", ToiletSound);
  w.field("E_UiLocked", E_UiLocked);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  if (row_.hasVisit) w.op("FinishT", &ToiletFrame::FinishT);
}

void ToiletFrame::start() {
  if (row_.raisedOnStart) row_.raisedOnStart(flags()) = true;
  row_.canSleep(flags()) = false;
  if (row_.hidesStandInOnStart) setActive(ShitG, false);
}

// The extra condition gates only the walk-in: a player already inside when it lapses can still
// use the toilet.
void ToiletFrame::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone) return;
  if (row_.mayEnter && !row_.mayEnter(flags())) return;
  setPrompt(true);
  IsInside = true;
  flags().CharacterControler.CanS = false;
  flags().CharacterControler.NormalWalking = true;
}

void ToiletFrame::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  setPrompt(false);
  flags().CharacterControler.CanS = true;
  IsDone = false;
}

void ToiletFrame::update() {
  if (input().pressed(Key::E) && IsInside && !IsDone) use();
}

void ToiletFrame::use() {
  if (!row_.hasVisit) flush();
  setPrompt(false);
  if (!row_.writesOnFinish) writeUsed();
  if (row_.hasVisit) {
    // The player's body goes inactive, which drops its contacts without an exit: IsInside and
    // IsDone stay as they are until he walks out after the visit.
    setActive(ShitG, true);
    setActive(player, false);
    invoke(&ToiletFrame::FinishT, kVisitSeconds);
  }
  IsDone = true;
}

void ToiletFrame::FinishT() {
  setActive(player, true);
  setActive(ShitG, false);
  flush();
  if (row_.writesOnFinish) writeUsed();
}

void ToiletFrame::flush() { play(ToiletSound); }

void ToiletFrame::writeUsed() {
  Flags& f = flags();
  row_.door(f) = false;
  if (row_.settledReason) row_.settledReason(f) = false;
  if (row_.silencedDesk) row_.silencedDesk(f) = true;
  row_.canSleep(f) = true;
  row_.needToGoToToilet(f) = false;
}

void ToiletFrame::setPrompt(bool shown) { showPrompt(E_UiLocked, shown); }

void ShitSound::describe(Wiring& w) {
  w.field("FartSFX", FartSFX);
  w.op("Fart", &ShitSound::Fart);
}

}  // namespace dh
