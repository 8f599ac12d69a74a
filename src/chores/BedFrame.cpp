#include "chores/BedFrame.h"

#include "core/Wired.h"

namespace dh {

namespace {}  // namespace

void BedFrame::describe(Wiring& w) {
  w.field("E_UiLocked", E_UiLocked);
  w.field("SleepS", SleepS);
  w.field("Subtitle", Subtitle);
  w.field("PlayerTextGB", PlayerTextGB);
  w.field("PlayerText", PlayerText);
  w.field("SpaceTextSkipSleep", SpaceTextSkipSleep);
  w.field(traits_.usesBLABLABLA2 ? "BLABLABLA2" : "BLABLABLA", shownWithHint());
  if (traits_.hasBlackImage) w.field("BlackImage", BlackImage);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("IntractedB", IntractedB);
  w.field("SleepingRN", SleepingRN);
  w.field("canSkip", canSkip);
}

void BedFrame::start() {
  canSkip = false;
  setActive(shownWithHint(), false);
}

void BedFrame::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player" || IsInside || IsDone) return;
  setPrompt(true);
  IsInside = true;
}

// Leaving is the only way to try the bed again after a refusal.
void BedFrame::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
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
  if (traits_.spaceSkips && input().held(Key::Space) && canSkip && SleepingRN && !SpamS2) {
    SpamS2 = true;
    wake();
  }
}

void BedFrame::sleepMarkerUp() {
  const BedNightmare* nightmare = traits_.nightmare;
  if (!nightmare) {
    // Offered again on every frame the marker stays up.
    setActive(SpaceTextSkipSleep, true);
    canSkip = true;
    setActive(shownWithHint(), true);
    return;
  }
  if (SpamS2) return;
  if (nightmare->releasesPlayer) traits_.stopW(flags()) = false;
  if (nightmare->adBeforeLoad) requestInterstitial();
  loadScene(nightmare->scene);
  if (!nightmare->adBeforeLoad) requestInterstitial();
  // The load replaces the scene at the end of this frame, so in practice this never runs.
  if (nightmare->canSkipAfter > 0.0) invoke(&BedFrame::CanSkip, nightmare->canSkipAfter);
  SpamS2 = true;
}

void BedFrame::Intracted() {
  Flags& f = flags();
  if (traits_.canSleep(f)) {
    if (traits_.setsBedSays) f.SceanManeger.BedSays = true;
    log("intracted");
    if (SleepS) SleepS->setBool("Sleeep", true);
    traits_.stopW(f) = true;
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
  const BedRefusal& r = traits_.refusal;
  const bool chosen = r.choose && r.choose(f);
  setActive(PlayerTextGB, true);
  setActive(Subtitle, true);
  if (PlayerText) PlayerText->setText(chosen ? r.chosenLine : r.line);
  if (!chosen && r.logsLine) log(r.line);
  traits_.stopW(f) = true;
  if (r.raise) r.raise(f);
  if (input().pressed(Key::Space)) {
    traits_.stopW(f) = false;
    setActive(Subtitle, false);
    setActive(PlayerTextGB, false);
    IntractedB = false;
  }
}

void BedFrame::CanSkip() {
  if (traits_.hasBlackImage) setActive(BlackImage, true);
  canSkip = true;
  setActive(shownWithHint(), true);
  setActive(SpaceTextSkipSleep, true);
}

void BedFrame::wake() {
  requestInterstitial();
  loadScene(traits_.wakeScene);
  traits_.stopW(flags()) = false;
}

void BedFrame::setPrompt(bool shown) { showPrompt(E_UiLocked, shown); }

}  // namespace dh
