// The pause screen: Escape stops game time and sound, hides the on-screen controls and shows
// the pause menu; Escape again (or the menu's resume button) brings the game back.
#pragma once

#include "core/Script.h"

namespace dh {

// Scene keys: ControllerCanvas, pauseM, isPause, PStoper; ops Pause, Resume, Exit, MainMenu
// (buttons).
class pauseManager : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void Pause();
  void Resume();
  void Exit();
  // Leaves the night for the main menu: what was done since it began is lost, and Continue
  // starts it again. Time and sound run again, as the menu knows no way to start them.
  void MainMenu();

  Ref<SceneObject> ControllerCanvas;  // the touch controls, hidden while paused
  Ref<SceneObject> pauseM;            // the pause menu
  bool isPause = false;               // paused, or a pause asked for by Escape
  bool PStoper = false;               // the current isPause has been applied
};

// Scene keys: Menu, Confirm, Hide, Hide2..Hide5 (optional); ops Ask, No (buttons). The step in
// front of one that cannot be taken back (quitting, leaving a night for the menu, a new game over
// a checkpoint): the screen's button only asks, and the question's own Yes button does the step.
// While it asks, the screen's own controls (Hide...) are hidden so neither the pointer nor the
// focus can land on them; No, or the screen going away (Escape resuming the game), puts back
// those that were showing.
class Confirmation : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void Ask();
  void No();

  Ref<SceneObject> Menu;     // the screen; the question goes when it does
  Ref<SceneObject> Confirm;  // the question with its Yes and No
  Ref<SceneObject> Hide, Hide2, Hide3, Hide4, Hide5;

 private:
  Ref<SceneObject>* controls(int i);
  bool shown_[5] = {};  // which of them showed when it asked
  bool asking_ = false;
};

}  // namespace dh
