#include "flow/Endings.h"

#include "core/Wired.h"
#include "flow/SceneNames.h"

namespace dh {

void FinishNightmare1::describe(Wiring& w) {
  w.op("FinishNightMare1", &FinishNightmare1::FinishNightMare1);
}

void FinishNightmare1::FinishNightMare1() { showAdThenLoad(game(), scene::ThirdNight); }

void ReturnAfterScare::describe(Wiring& w) { w.op("Exit", &ReturnAfterScare::Exit); }

void ReturnAfterScare::start() { invoke(&ReturnAfterScare::Exit, delay_); }

void ReturnAfterScare::Exit() { showAdThenLoad(game(), backTo_); }

ExitAfterJumpscare::ExitAfterJumpscare() : ReturnAfterScare(3.0, scene::FirstNight) {}

ExitAfterJumpscare1::ExitAfterJumpscare1() : ReturnAfterScare(2.0, scene::FifthNight) {}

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
  if (other.tag() != "Player" || IsInside || IsDone || !flags().ColliderTable2.DruboIsDead) return;
  setBool(E_UiLocked, "FadeIn", true);
  IsInside = true;
  flags().CharacterControler.CanS = false;
  flags().CharacterControler.NormalWalking = true;
}

void ExitHotel::onTriggerExit(Collider& other) {
  if (other.tag() != "Player") return;
  IsInside = false;
  setBool(E_UiLocked, "FadeIn", false);
  flags().CharacterControler.CanS = true;
}

void ExitHotel::update() {
  if (!IsInside || !input().pressed(Key::E)) return;
  setBool(OpenDoors, "OpenD", true);
  setActive(GUDRAY, true);
  // Held for good: the game ends before anything would let him go.
  flags().CharacterControler.StopW = true;
  if (GodraySound) GodraySound->play();
  setActive(GoDRAYImage, true);
  setBool(GoDRAYImageAnim, "godray", true);
  // A later press asks again, but the first call already ends the game 10 s after the first.
  invoke(&ExitHotel::ExitGame, 10.0);
}

void ExitHotel::ExitGame() { game().quit(); }

}  // namespace dh
