// Inside the window: everything one run of the window holds. Only Window*.cpp include this.
#pragma once

#include <SDL.h>

#include <future>
#include <map>
#include <memory>
#include <string>

#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/audio/VoiceLibrary.h"
#include "frontend/input/InputMapper.h"
#include "frontend/input/TouchControls.h"
#include "frontend/render/FigurePose.h"
#include "frontend/render/Renderer.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/MenuSpeech.h"
#include "frontend/ui/OptionsMenu.h"
#include "frontend/ui/SettingControls.h"
#include "frontend/ui/StoryLines.h"
#include "frontend/ui/UiFocus.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"
#include "frontend/window/SdlHandles.h"
#include "frontend/window/UiDraw.h"
#include "frontend/window/Window.h"

namespace dh::engine {
class Game;
}

namespace dh::frontend {

struct Session {
  Session(engine::Game& g, const WindowOptions& o);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Game& game;
  const WindowOptions& options;
  std::string settingsPath;
  FrontendSettings settings;
  bool settingsWarned = false;
  // The command line may choose the window mode for one run; the file keeps the player's own.
  bool savedFullscreen = false, runFullscreen = false;

  // Held in the order they go in reverse: the sound first, then the renderer's GL objects while
  // the context still exists, the gamepads, the context, and the window last.
  WindowHandle window;
  GlContext gl;
  std::map<SDL_JoystickID, PadHandle> pads;
  std::unique_ptr<Renderer> renderer = std::make_unique<Renderer>();
  std::unique_ptr<SoundBank> bank;
  // The bank, synthesised while the window and the renderer start (when this machine has a
  // processor to spare for it).
  std::future<std::unique_ptr<SoundBank>> bankMaking;
  std::unique_ptr<VoiceLibrary> voices;  // outlives the back end that plays them
  MenuReader menuReader;                 // the menus read aloud, for a player who asked
  std::unique_ptr<AudioBackend> audio;

  FigurePoser figures;  // Drubo's pose, worked out each frame from what is drawn
  UiLayout layout;
  UiPointer pointer;
  UiFocus focus;
  SettingControls settingControls;
  TouchControls touch;
  InputMapper input;
  OptionsMenu menu;
  AdOverlay ads;
  StoryLines story;

  int drawableW = 1, drawableH = 1;  // pixels
  int windowW = 1, windowH = 1;      // points, as mouse events report them
  bool focused = true;
  // Off for screenshots and autoplay: nobody is there to come back and resume a game that
  // paused because another window took the focus.
  bool pausesWhenLeft = true;
  // The first start's brightness screen, waiting for the first night: it never opens over the
  // consent question nor the menu behind it.
  bool brightnessDue = false;
  bool touchSeen = false;  // a finger has touched the screen: show the on-screen controls
  bool relativeMouse = false;
  bool closed = false;

  // Window points to drawable pixels (they differ on high-DPI screens).
  Vec2 toPixels(float x, float y) const {
    return {x * drawableW / static_cast<float>(windowW),
            y * drawableH / static_cast<float>(windowH)};
  }
  // Opening, in this order; each says on the console why it failed and gives the exit code.
  int openWindow();
  int openGraphics();
  void openAudio();
  // The frames, until the game quits, the window closes or the frames asked for are done.
  int run();

  void refreshSize();
  void rebuildLayout();
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& e);
  void handleKey(const SDL_KeyboardEvent& e);
  void handleMouseMotion(const SDL_MouseMotionEvent& e);
  void handleMouseButton(const SDL_MouseButtonEvent& e);
  void handleFinger(const SDL_TouchFingerEvent& e);
  void handlePadDevice(const SDL_ControllerDeviceEvent& e);
  void handlePadButton(const SDL_ControllerButtonEvent& e);
  void applySettings(bool save);
  void updateMouseMode();
  bool touchControlsShown() const;
  bool scenePausable() const;
};

}  // namespace dh::frontend
