#include "flow/Endings.h"

#include "core/Player.h"
#include "core/SceneNames.h"
#include "core/Wired.h"

namespace dh {

void FinishNightmare1::describe(Wiring& w) {
  w.op("FinishNightMare1", &FinishNightmare1::FinishNightMare1);
}

void FinishNightmare1::FinishNightMare1() { showAdThenLoad(game(), scene::ThirdNight); }

void TimedReturn::describe(Wiring& w) { w.op(row_.op, &TimedReturn::goBack); }

void TimedReturn::start() { invoke(&TimedReturn::goBack, row_.delay); }

void TimedReturn::goBack() {
  if (!row_.logLine.empty()) log(row_.logLine);
  showAdThenLoad(game(), row_.backTo);
}

void EndingCard::describe(Wiring& w) {
  w.field("Seconds", Seconds);
  w.op("Leave", &EndingCard::Leave);
}

void EndingCard::start() { shownAt_ = game().clock().unscaledTime; }

void EndingCard::update() {
  const double shown = game().clock().unscaledTime - shownAt_;
  if (shown >= Seconds) return Leave();
  if (shown < kKeyGraceSeconds) return;
  // A key counts once it went down on the card with every key up before it (one held since the
  // scare is no answer), and the card leaves on its release, so that the key that closes it is
  // not also the menu's "any key".
  const bool held = input().anyHeld();
  if (!held && keyDown_) return Leave();
  if (!held) keysUp_ = true;
  if (held && keysUp_) keyDown_ = true;
}

void EndingCard::Leave() {
  if (left_) return;
  left_ = true;
  game().setTimeScale(1.0f);
  game().setAudioPaused(false);
  showAdThenLoad(game(), scene::MainMenu);
}

void ExitHotel::describe(Wiring& w) {
  w.field("GoDRAYImage", GoDRAYImage);
  w.field("GoDRAYImageAnim", GoDRAYImageAnim);
  w.field("GUDRAY", GUDRAY);
  w.field("GodraySound", GodraySound);
  w.optional("SpriteE", SpriteE);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("E_UiLocked", E_UiLocked);
  w.field("OpenDoors", OpenDoors);
  w.op("ExitGame", &ExitHotel::ExitGame);
}

void ExitHotel::start() { setActive(GoDRAYImage, false); }

void ExitHotel::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone || !flags().ColliderTable2.DruboIsDead) return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
  flags().CharacterControler.CanS = false;
  flags().CharacterControler.NormalWalking = true;
}

void ExitHotel::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
  flags().CharacterControler.CanS = true;
}

void ExitHotel::update() {
  if (!IsInside || !input().pressed(Key::E)) return;
  setBool(OpenDoors, "OpenD", true);
  setActive(GUDRAY, true);
  // Held for good: the game ends before anything would let him go.
  flags().CharacterControler.StopW = true;
  play(GodraySound);
  setActive(GoDRAYImage, true);
  setBool(GoDRAYImageAnim, "godray", true);
  // A later press asks again, but the first call already ends the game 10 s after the first.
  invoke(&ExitHotel::ExitGame, 10.0);
}

void ExitHotel::ExitGame() { game().quit(); }

}  // namespace dh
