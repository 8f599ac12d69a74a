#include "flow/Pause.h"

#include "core/Wired.h"

namespace dh {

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

void ExitConfirm::describe(Wiring& w) {
  w.field("Menu", Menu);
  w.field("Confirm", Confirm);
  w.field("Resume", Resume);
  w.field("Exit", Exit);
  w.field("Settings", Settings);
  w.op("Ask", &ExitConfirm::Ask);
  w.op("No", &ExitConfirm::No);
}

void ExitConfirm::start() { setActive(Confirm, false); }

// Escape while it asks resumes the game; the next pause opens on the menu, not the question.
void ExitConfirm::update() {
  const SceneObject* menu = Menu.get();
  const SceneObject* confirm = Confirm.get();
  if (menu && confirm && confirm->activeSelf() && !menu->activeSelf()) No();
}

void ExitConfirm::Ask() {
  setActive(Resume, false);
  setActive(Exit, false);
  setActive(Settings, false);
  setActive(Confirm, true);
}

void ExitConfirm::No() {
  setActive(Confirm, false);
  setActive(Resume, true);
  setActive(Exit, true);
  setActive(Settings, true);
}

}  // namespace dh
