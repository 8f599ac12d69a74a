#include "chores/ToiletFrame.h"

#include "core/Wired.h"

namespace dh {

namespace {

// The player is out of the world this long while he uses a toilet with a visit.
constexpr double kVisitSeconds = 6.0;

constexpr ToiletTraits kToilet{
    .onStart = [](Flags& f) { f.Bed.CanSleep = false; },
    .hidesStandInOnStart = true,
    .onUse =
        [](Flags& f) {
          f.Door1Manager.DoorIsLocked = false;
          f.ColliderTable.DoNothing = true;
          f.Bed.CanSleep = true;
          f.Bed.NeedToGoToToilet = false;
        },
};

constexpr ToiletTraits kToilet2{
    .onStart = [](Flags& f) { f.Bed2.CanSleep = false; },
    .mayEnter = [](const Flags& f) { return f.Bed2.NeedToGoToToilet; },
    .onFinish =
        [](Flags& f) {
          f.Door1Manager2.DoorIsLocked = false;
          f.Door1Manager2.HasWCReson = false;
          f.Bed2.CanSleep = true;
          f.Bed2.NeedToGoToToilet = false;
        },
};

constexpr ToiletTraits kToilet3{
    .onStart =
        [](Flags& f) {
          f.Toilet3.DoIHavePic = true;
          f.Bed2.CanSleep = false;
        },
    .mayEnter = [](const Flags& f) { return f.Toilet3.DoIHavePic; },
    .hasVisit = false,
    .onUse =
        [](Flags& f) {
          f.Door1Manager2.DoorIsLocked = false;
          f.ColliderTable2.DoNothing = true;
          f.Bed2.CanSleep = true;
          f.Bed2.NeedToGoToToilet = false;
        },
};

}  // namespace

Toilet::Toilet() : ToiletFrame(kToilet) {}
Toilet2::Toilet2() : ToiletFrame(kToilet2) {}
Toilet3::Toilet3() : ToiletFrame(kToilet3) {}

void ToiletFrame::describe(Wiring& w) {
  if (traits_.hasVisit) {
    w.field("player", player);
    w.field("ShitG", ShitG);
  }
  w.field("ToiletSound", ToiletSound);
  w.field("E_UiLocked", E_UiLocked);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  if (traits_.hasVisit) w.op("FinishT", &ToiletFrame::FinishT);
}

void ToiletFrame::start() {
  traits_.onStart(flags());
  if (traits_.hidesStandInOnStart) setActive(ShitG, false);
}

// The extra condition gates only the walk-in: a player already inside when it lapses can still
// use the toilet.
void ToiletFrame::onTriggerEnter(Collider& other) {
  if (other.tag() != "Player" || IsInside || IsDone) return;
  if (traits_.mayEnter && !traits_.mayEnter(flags())) return;
  setPrompt(true);
  IsInside = true;
  flags().CharacterControler.CanS = false;
  flags().CharacterControler.NormalWalking = true;
}

void ToiletFrame::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  IsInside = false;
  setPrompt(false);
  flags().CharacterControler.CanS = true;
  IsDone = false;
}

void ToiletFrame::update() {
  if (input().pressed(Key::E) && IsInside && !IsDone) use();
}

void ToiletFrame::use() {
  if (!traits_.hasVisit) flush();
  setPrompt(false);
  if (traits_.onUse) traits_.onUse(flags());
  if (traits_.hasVisit) {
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
  if (traits_.onFinish) traits_.onFinish(flags());
}

void ToiletFrame::flush() {
  if (ToiletSound) ToiletSound->play();
}

void ToiletFrame::setPrompt(bool shown) { showPrompt(E_UiLocked, shown); }

void ShitSound::describe(Wiring& w) {
  w.field("FartSFX", FartSFX);
  w.op("Fart", &ShitSound::Fart);
}

}  // namespace dh
