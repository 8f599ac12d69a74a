// Inside the window: everything one run of the window holds. Only Window*.cpp include this.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/input/InputMapper.h"
#include "frontend/input/TouchControls.h"
#include "frontend/render/Renderer.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/OptionsMenu.h"
#include "frontend/ui/UiFocus.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"
#include "frontend/window/UiDraw.h"
#include "frontend/window/Window.h"

namespace dh::engine {
class Game;
}

namespace dh::frontend {

struct Session {
  Session(engine::Game& g, const WindowOptions& o);

  engine::Game& game;
  const WindowOptions& options;
  std::string settingsPath;
  FrontendSettings settings;
  bool settingsWarned = false;
  // The command line may choose the window mode for one run; the file keeps the player's own.
  bool savedFullscreen = false, runFullscreen = false;

  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  std::map<SDL_JoystickID, SDL_GameController*> pads;

  // Owned apart so its GL objects can go while the context still exists.
  std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
  std::unique_ptr<SoundBank> bank;
  std::unique_ptr<AudioBackend> audio;

  UiLayout layout;
  UiPointer pointer;
  UiFocus focus;
  TouchControls touch;
  InputMapper input;
  OptionsMenu menu;
  AdOverlay ads;

  int drawableW = 1, drawableH = 1;  // pixels
  int windowW = 1, windowH = 1;      // points, as mouse events report them
  bool focused = true;
  bool touchSeen = false;  // a finger has touched the screen: show the on-screen controls
  bool relativeMouse = false;
  bool closed = false;

  // Window points to drawable pixels (they differ on high-DPI screens).
  Vec2 toPixels(float x, float y) const {
    return {x * drawableW / static_cast<float>(windowW),
            y * drawableH / static_cast<float>(windowH)};
  }
  void refreshSize();
  void rebuildLayout();
  void handle(const SDL_Event& e);
  void applySettings(bool save);
  void updateMouseMode();
  bool touchControlsShown() const;
  bool scenePausable() const;
};

}  // namespace dh::frontend
