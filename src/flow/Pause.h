// The pause screen: Escape stops game time and sound, hides the on-screen controls and shows
// the pause menu; Escape again (or the menu's resume button) brings the game back.
#pragma once

#include "core/Script.h"

namespace dh {

// Scene keys: ControllerCanvas, pauseM, isPause, PStoper; ops Pause, Resume, Exit (buttons).
class pauseManager : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void Pause();
  void Resume();
  void Exit();

  Ref<SceneObject> ControllerCanvas;  // the touch controls, hidden while paused
  Ref<SceneObject> pauseM;            // the pause menu
  bool isPause = false;               // paused, or a pause asked for by Escape
  bool PStoper = false;               // the current isPause has been applied
};

// Scene keys: Menu, Confirm, Resume, Exit, Settings; ops Ask, No (buttons). The step in front
// of the pause screen's exit: Exit only asks, the question's Yes runs pauseManager.Exit, and No
// (or leaving the pause screen) puts the menu back as it was. While it asks, the menu's own
// buttons and settings are hidden so neither the pointer nor the focus can land on them.
class ExitConfirm : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void Ask();
  void No();

  Ref<SceneObject> Menu;     // the pause menu; the question goes when it does
  Ref<SceneObject> Confirm;  // the question with its Yes and No
  Ref<SceneObject> Resume;   // the menu's own controls, hidden while it asks
  Ref<SceneObject> Exit;
  Ref<SceneObject> Settings;
};

}  // namespace dh
