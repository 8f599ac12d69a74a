#include "flow/Pause.h"

#include "core/SceneNames.h"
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
  w.op("MainMenu", &pauseManager::MainMenu);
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

void pauseManager::MainMenu() {
  game().setTimeScale(1.0f);
  game().setAudioPaused(false);
  showAdThenLoad(game(), scene::MainMenu);
}

void pauseManager::Exit() {
  requestInterstitial();
  game().quit();
}

void Confirmation::describe(Wiring& w) {
  w.field("Menu", Menu);
  w.field("Confirm", Confirm);
  w.field("Hide", Hide);
  w.optional("Hide2", Hide2);
  w.optional("Hide3", Hide3);
  w.optional("Hide4", Hide4);
  w.optional("Hide5", Hide5);
  w.op("Ask", &Confirmation::Ask);
  w.op("No", &Confirmation::No);
}

Ref<SceneObject>* Confirmation::controls(int i) {
  Ref<SceneObject>* all[] = {&Hide, &Hide2, &Hide3, &Hide4, &Hide5};
  return all[i];
}

void Confirmation::start() { setActive(Confirm, false); }

// Escape while it asks resumes the game; the next pause opens on the menu, not the question.
void Confirmation::update() {
  const SceneObject* menu = Menu.get();
  const SceneObject* confirm = Confirm.get();
  if (menu && confirm && confirm->activeSelf() && !menu->activeSelf()) No();
}

void Confirmation::Ask() {
  if (asking_) return;
  asking_ = true;
  for (int i = 0; i < 5; ++i) {
    const SceneObject* o = controls(i)->get();
    shown_[i] = o && o->activeSelf();
    setActive(*controls(i), false);
  }
  setActive(Confirm, true);
}

void Confirmation::No() {
  setActive(Confirm, false);
  if (!asking_) return;
  asking_ = false;
  for (int i = 0; i < 5; ++i)
    if (shown_[i]) setActive(*controls(i), true);
}

}  // namespace dh
