#include "pursuer/Scares.h"

#include "core/Player.h"
#include "core/SceneNames.h"
#include "core/Wired.h"

namespace dh {

namespace {

// The glitch drops the player this long after it fires, and ends the game as long again later.
constexpr double kGlitchStepSeconds = 3.0;

}  // namespace

void WTF::describe(Wiring& w) {
  w.field("IsInside", IsInside);
  w.field("Subtitle", Subtitle);
  w.field("DruboTextGB", DruboTextGB);
  w.field("PlayerTextGB", PlayerTextGB);
  w.field("PlayerText", PlayerText);
}

// Every new entry shows the line and holds him again.
void WTF::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside) return;
  setActive(Subtitle, true);
  setActive(PlayerTextGB, true);
  setActive(DruboTextGB, false);
  setText(PlayerText, "WHAT THE FU*K IS GOING ON HERE?...I SHOULD GET THE HELL OUT OF HERE NOW!!");
  flags().CharacterControler.StopW = true;
  IsInside = true;
}

// No minimum display time; a later Space while he is still inside repeats the same writes. The
// player's group is left as it is: the hidden panel hides it.
void WTF::update() {
  if (!input().pressed(Key::Space) || !IsInside) return;
  setActive(DruboTextGB, false);
  setActive(Subtitle, false);
  flags().WTF.DruboShouldBebehindTheDoorNow = true;
  flags().CharacterControler.StopW = false;
}

void WTF::onTriggerExit(Collider& other) {
  if (isPlayer(other)) IsInside = false;
}

void gilich::describe(Wiring& w) {
  w.field("GlichSound", GlichSound);
  w.field("Colliders", Colliders);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("glichAnim", glichAnim);
  w.field("isComplitlyDone", isComplitlyDone);
  w.op("DropPlayer", &gilich::DropPlayer);
  w.op("Quit", &gilich::Quit);
}

void gilich::onTriggerEnter(Collider& other) {
  if (isPlayer(other) && !IsInside) IsInside = true;
}

// Leaving stops nothing: the drop and the quit are already on their way.
void gilich::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  IsDone = false;
}

void gilich::update() {
  if (!IsInside || IsDone || isComplitlyDone) return;
  log("Drop A KEY");
  IsDone = true;
  setBool(glichAnim, "Glich", true);
  invoke(&gilich::DropPlayer, kGlitchStepSeconds);
  isComplitlyDone = true;
  play(GlichSound);
}

void gilich::DropPlayer() {
  setActive(Colliders, false);
  invoke(&gilich::Quit, kGlitchStepSeconds);
}

void gilich::Quit() { game().quit(); }

void JumpScare::describe(Wiring& w) {
  w.field("DruboJumpScare", DruboJumpScare);
  w.field("light", light);
  w.op("JumpScaree", &JumpScare::JumpScaree);
}

void JumpScare::start() {
  setActive(light, false);
  flags().JumpScare.CanJumpScare = false;
  setActive(DruboJumpScare, false);
}

void JumpScare::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || !flags().JumpScare.CanJumpScare) return;
  JumpScaree();
  log("JUMPSCARE");
}

// Once shown, the figure and the light stay for the rest of the scene.
void JumpScare::JumpScaree() {
  setActive(DruboJumpScare, true);
  setActive(light, true);
}

// No guard: every qualifying entry asks again.
void GoParty::onTriggerEnter(Collider& other) {
  if (isPlayer(other)) showAdThenLoad(game(), scene::Party);
}

}  // namespace dh
