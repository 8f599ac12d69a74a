/*
 * Runs two doors that bypass the lock and side flags of the door rows. One only tracks the
 * player's presence and answers E with a sound; the other runs a timed chain, from greeting
 * through scare to ending scene, each step scheduling the next.
 */
#include "doors/LockedDoors.h"

#include "core/SceneNames.h"

namespace dh::doors {

void JustLocked::describe(Wiring& w) {
  w.field("LockSound", LockSound);
  w.field("IsInside", IsInside);
  w.field("E_UiLocked", E_UiLocked);
}

void JustLocked::update() {
  if (input().pressed(Key::E) && IsInside) play(LockSound);
}

void JustLocked::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside) return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
}

void JustLocked::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
}

void LuckDoorCollider::describe(Wiring& w) {
  w.field("JumpScare", JumpScare);
  w.field("OhHelloThere", OhHelloThere);
  w.field("DruboHeadJumpscare", DruboHeadJumpscare);
  w.op("JumpScaree", &LuckDoorCollider::JumpScaree);
  w.op("FinishGame", &LuckDoorCollider::FinishGame);
}

void LuckDoorCollider::start() {
  // Arming has to come after start(), which clears CanLock in the shared flag record.
  flags().LuckDoorCollider.CanLock = false;
  SpamStoper = false;
  flags().CharacterControler.JumpScare = false;
  setActive(DruboHeadJumpscare, false);
}

void LuckDoorCollider::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || !flags().LuckDoorCollider.CanLock || SpamStoper) return;
  play(OhHelloThere);
  invoke(&LuckDoorCollider::JumpScaree, 1.5);
  // Stepping out and in again during the 1.5 wait must not queue a second scare.
  SpamStoper = true;
}

void LuckDoorCollider::JumpScaree() {
  play(JumpScare);
  flags().CharacterControler.JumpScare = true;
  // The ending thus comes 5.5 after the greeting: 1.5 plus 4.0.
  invoke(&LuckDoorCollider::FinishGame, 4.0);
  setActive(DruboHeadJumpscare, true);
}

void LuckDoorCollider::FinishGame() {
  // The advert is asked for before the world freezes; the ending scene then runs frozen and
  // silent, and only the pause screen's resume or the ending's own card undoes this.
  requestInterstitial();
  game().setTimeScale(0.0f);
  game().setAudioPaused(true);
  loadScene(scene::FinishGame);
}

}  // namespace dh::doors
