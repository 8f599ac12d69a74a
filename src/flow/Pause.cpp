#include "flow/Pause.h"

#include "core/Wired.h"

namespace dh {

namespace {}  // namespace

void pauseManager::describe(Wiring& w) {
  w.field("ControllerCanvas", ControllerCanvas);
  w.field("pauseM", pauseM);
  w.field("isPause", isPause);
  w.field("PStoper", PStoper);
  w.op("Pause", &pauseManager::Pause);
  w.op("Resume", &pauseManager::Resume);
  w.op("Exit", &pauseManager::Exit);
}

void pauseManager::start() {
  setActive(pauseM, false);
  isPause = false;
}

// Each change of isPause is applied once. PStoper starts false, so the first frame of every
// scene with a pause screen resumes: time and sound come back whatever the last scene left.
void pauseManager::update() {
  if (input().pressed(Key::Escape)) {
    PStoper = false;
    isPause = !isPause;
  }
  if (!isPause && !PStoper) {
    PStoper = true;
    Resume();
  }
  if (isPause && !PStoper) {
    Pause();
    PStoper = true;
  }
}

void pauseManager::Pause() {
  setActive(ControllerCanvas, false);
  setActive(pauseM, true);
  game().setTimeScale(0.0f);
  game().setAudioPaused(true);
  requestInterstitial();
}

// From the menu's button this clears isPause directly; the frame step then has nothing left to
// apply, and the next Escape pauses again.
void pauseManager::Resume() {
  setActive(ControllerCanvas, true);
  game().setAudioPaused(false);
  setActive(pauseM, false);
  game().setTimeScale(1.0f);
  isPause = false;
}

void pauseManager::Exit() {
  requestInterstitial();
  game().quit();
}

}  // namespace dh
