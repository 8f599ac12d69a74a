#include "chores/BedFrame.h"

#include "core/Player.h"
#include "core/SceneNames.h"
#include "core/Wired.h"

namespace dh {

void BedFrame::describe(Wiring& w) {
  w.field("E_UiLocked", E_UiLocked);
  w.field("SleepS", SleepS);
  w.field("Subtitle", Subtitle);
  w.field("PlayerTextGB", PlayerTextGB);
  w.field("PlayerText", PlayerText);
  w.field("SpaceTextSkipSleep", SpaceTextSkipSleep);
  w.field(row_.usesBLABLABLA2 ? "BLABLABLA2" : "BLABLABLA", shownWithHint());
  if (row_.hasBlackImage) w.field("BlackImage", BlackImage);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("IntractedB", IntractedB);
  w.field("SleepingRN", SleepingRN);
  w.field("canSkip", canSkip);
  if (row_.wakeOp) w.op(row_.wakeOp, &BedFrame::wake);
  if (row_.offersCanSkipOp) w.op("CanSkip", &BedFrame::CanSkip);
}

void BedFrame::start() {
  canSkip = false;
  setActive(shownWithHint(), false);
}

void BedFrame::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone) return;
  setPrompt(true);
  IsInside = true;
}

// Leaving is the only way to try the bed again after a refusal.
void BedFrame::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  IsDone = false;
  setPrompt(false);
}

void BedFrame::update() {
  if (flags().Sleep.SLP) sleepMarkerUp();

  if (input().pressed(Key::E) && IsInside && !IsDone) {
    IntractedB = true;
    setPrompt(false);
    IsDone = true;
  }
  if (IntractedB && !SpamS) Intracted();

  // Held, not pressed: a player already holding Space wakes the moment the skip is offered.
  if (row_.spaceSkips && input().held(Key::Space) && canSkip && SleepingRN && !SpamS2) {
    SpamS2 = true;
    wake();
  }
}

void BedFrame::sleepMarkerUp() {
  const BedNightmare* nightmare = row_.nightmare;
  if (!nightmare) {
    // Offered again on every frame the marker stays up.
    setActive(SpaceTextSkipSleep, true);
    canSkip = true;
    setActive(shownWithHint(), true);
    return;
  }
  if (SpamS2) return;
  if (nightmare->releasesPlayer) row_.stopW(flags()) = false;
  if (nightmare->adBeforeLoad)
    showAdThenLoad(game(), nightmare->scene);
  else
    loadThenShowAd(game(), nightmare->scene);
  // The load replaces the scene at the end of this frame, so in practice this never runs.
  if (nightmare->canSkipAfter > 0.0) invoke(&BedFrame::CanSkip, nightmare->canSkipAfter);
  SpamS2 = true;
}

void BedFrame::Intracted() {
  Flags& f = flags();
  if (row_.canSleep(f)) {
    if (row_.setsBedSays) f.SceanManeger.BedSays = true;
    log("intracted");
    setBool(SleepS, "Sleeep", true);
    row_.stopW(f) = true;
    IntractedB = true;
    SleepingRN = true;
    SpamS = true;
  } else {
    refuse();
  }
}

// Repeated every frame until Space, so the player stays held while the line shows.
void BedFrame::refuse() {
  Flags& f = flags();
  const BedRefusal& r = row_.refusal;
  const bool chosen = r.choose && r.choose(f);
  setActive(PlayerTextGB, true);
  setActive(Subtitle, true);
  setText(PlayerText, chosen ? r.chosenLine : r.line);
  if (!chosen && r.logsLine) log(r.line);
  row_.stopW(f) = true;
  if (r.raise) r.raise(f) = true;
  if (input().pressed(Key::Space)) {
    row_.stopW(f) = false;
    setActive(Subtitle, false);
    setActive(PlayerTextGB, false);
    IntractedB = false;
  }
}

void BedFrame::CanSkip() {
  if (row_.hasBlackImage) setActive(BlackImage, true);
  canSkip = true;
  setActive(shownWithHint(), true);
  setActive(SpaceTextSkipSleep, true);
}

void BedFrame::wake() {
  showAdThenLoad(game(), row_.wakeScene);
  row_.stopW(flags()) = false;
}

void BedFrame::setPrompt(bool shown) { showPrompt(E_UiLocked, shown); }

}  // namespace dh
