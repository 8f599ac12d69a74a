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

}  // namespace dh
