#include "chores/OnionHunt.h"

#include <cmath>
#include <cstdio>

#include "core/Player.h"
#include "core/SceneNames.h"
#include "core/Wired.h"

namespace dh {

namespace {

constexpr float kChallengeSeconds = 60.0f;

}  // namespace

std::string countdownText(float seconds) {
  // Written as "not above zero" so that a NaN reads as zero too.
  const double t = seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
  const double minutes = std::floor(t / 60.0);
  const double secs = std::floor(std::fmod(t, 60.0));
  // Printed from doubles, not cast to int: a scene's outsize timeV stays defined behaviour.
  char text[64];
  std::snprintf(text, sizeof text, "%02.0f :%02.0f", minutes, secs);
  return text;
}

void onionD::describe(Wiring& w) { w.field("OnionSoundPickUp", OnionSoundPickUp); }

// No prompt and no key: walking into the onion takes it. The count has no floor; a scene with
// more than forty onions shows it going negative.
void onionD::onTriggerEnter(Collider& other) {
  if (!isPlayer(other)) return;
  play(OnionSoundPickUp);
  flags().OnionManager.OnionLeft -= 1;
  object().destroy();
}

void OnionManager::describe(Wiring& w) {
  w.field("OLText", OLText);
  w.op("DisplayO", &OnionManager::DisplayO);
}

void OnionManager::start() { flags().OnionManager.OnionLeft = 40; }

// Only an exact zero counts; nothing takes DoneOnions back, so a later run of the night in the
// same process wins at its time-out whatever it collects.
void OnionManager::update() {
  if (flags().OnionManager.OnionLeft == 0) {
    log("You WIN");
    flags().OnionManager.DoneOnions = true;
  }
  DisplayO();
}

void OnionManager::DisplayO() {
  setText(OLText, "Onions Left : " + std::to_string(flags().OnionManager.OnionLeft));
}

void Timer::describe(Wiring& w) {
  w.field("timeV", timeV);
  w.field("TextT", TextT);
  w.field("Drubo1", Drubo1);
  w.field("DruboFollowing", DruboFollowing);
}

// The object stays off until the challenge talk ends, so the minute starts then.
void Timer::start() {
  setActive(DruboFollowing, false);
  setActive(Drubo1, true);
  timeV = kChallengeSeconds;
}

// The frame that crosses zero only counts down; the time-out is decided in the next, and again
// in every frame after it until the scene changes. Scaled time, so a paused game stops it.
void Timer::update() {
  if (timeV > 0.0f) {
    timeV -= deltaTime();
  } else {
    timeV = 0.0f;
    log("Time OUT!");
    flags().Timer.TimeIsOut = true;
    if (flags().OnionManager.DoneOnions) {
      showAdThenLoad(game(), scene::YouWIN);
    } else {
      setActive(DruboFollowing, true);
      setActive(Drubo1, false);
    }
  }
  DisplayTime(timeV);
}

void Timer::DisplayTime(float timeToDisplay) { setText(TextT, countdownText(timeToDisplay)); }

}  // namespace dh
