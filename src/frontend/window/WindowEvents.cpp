// The window's events turned into the input mapper's calls, and the window-level keys
// (fullscreen, the options screen).
#include <algorithm>

#include "engine/Game.h"
#include "frontend/window/WindowRules.h"
#include "frontend/window/WindowSession.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

PhysicalKey physical(SDL_Scancode c) {
  // Scancodes: the keys' places, so WASD walks on any keyboard layout.
  switch (c) {
    case SDL_SCANCODE_E:
      return PhysicalKey::E;
    case SDL_SCANCODE_SPACE:
      return PhysicalKey::Space;
    case SDL_SCANCODE_LSHIFT:
      return PhysicalKey::LeftShift;
    case SDL_SCANCODE_ESCAPE:
      return PhysicalKey::Escape;
    case SDL_SCANCODE_W:
      return PhysicalKey::W;
    case SDL_SCANCODE_A:
      return PhysicalKey::A;
    case SDL_SCANCODE_S:
      return PhysicalKey::S;
    case SDL_SCANCODE_D:
      return PhysicalKey::D;
    case SDL_SCANCODE_UP:
      return PhysicalKey::Up;
    case SDL_SCANCODE_DOWN:
      return PhysicalKey::Down;
    case SDL_SCANCODE_LEFT:
      return PhysicalKey::Left;
    case SDL_SCANCODE_RIGHT:
      return PhysicalKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return PhysicalKey::Enter;
    default:
      return PhysicalKey::Other;
  }
}

PadButton padButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Other;
  }
}

bool padAxis(Uint8 a, PadAxis& out) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = PadAxis::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = PadAxis::RightY;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Session::touchControlsShown() const {
  return touchSeen && !menu.isOpen() && touchCanvasActive(game.world());
}

bool Session::scenePausable() const { return pausesOnFocusLoss(game); }

void Session::updateMouseMode() {
  const bool want = options.screenshot.empty() && mouseLooks(game, layout, focused, menu.isOpen());
  if (want != relativeMouse) {
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    relativeMouse = want;
  }
  menu.setOpenerShown(!relativeMouse && options.screenshot.empty());
}

void Session::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      break;

    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused = false;
        // Leaving the window mid-walk must not leave him walking into a wall, and a scene with
        // a pause screen pauses just as if Escape had been pressed.
        input.focusLost(scenePausable());
        updateMouseMode();
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused = true;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        refreshSize();
      }
      break;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode code = e.key.keysym.scancode;
      if (down && !e.key.repeat) {
        const bool altEnter = code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (code == SDL_SCANCODE_F11 || altEnter) {
          settings.fullscreen = !settings.fullscreen;
          applySettings(true);
          break;
        }
        if (code == SDL_SCANCODE_F10 || (menu.isOpen() && code == SDL_SCANCODE_ESCAPE)) {
          menu.setOpen(!menu.isOpen());
          // Keys held when the screen opened would otherwise stay down behind it.
          if (menu.isOpen()) input.focusLost(false);
          break;
        }
      }
      // While the options screen is up the game hears no new presses; releases still count.
      if (down && menu.isOpen()) break;
      input.key(physical(code), static_cast<int>(code), down, e.key.repeat != 0);
      break;
    }

    case SDL_MOUSEMOTION:
      // Fingers are handled as fingers; SDL's copies of them as mouse events are ignored.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      if (relativeMouse) {
        input.mouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      } else {
        const Vec2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        menu.pointerMove(UiPointer::kMouse, p);
        input.pointerMove(UiPointer::kMouse, p, false);
      }
      break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      const long id = UiPointer::kMouse - e.button.button;  // each mouse button on its own
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (menu.pointerDown(id, p) || ads.pointerDown(p)) break;
        input.pointerDown(e.button.button == SDL_BUTTON_LEFT ? UiPointer::kMouse : id, p, false);
      } else {
        if (menu.pointerUp(id, p)) break;
        input.pointerUp(e.button.button == SDL_BUTTON_LEFT ? UiPointer::kMouse : id, p, false);
      }
      break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      touchSeen = true;
      const Vec2 p{e.tfinger.x * drawableW, e.tfinger.y * drawableH};
      // Finger ids are only unique per touch device.
      const long id = static_cast<long>(e.tfinger.fingerId & 0xffffff) + 1 +
                      (static_cast<long>(e.tfinger.touchId & 0xff) << 24);
      input.setTouchControlsShown(touchControlsShown());
      if (e.type == SDL_FINGERDOWN) {
        if (menu.pointerDown(id, p) || ads.pointerDown(p)) break;
        input.pointerDown(id, p, true);
      } else if (e.type == SDL_FINGERMOTION) {
        menu.pointerMove(id, p);
        input.pointerMove(id, p, true);
      } else {
        if (menu.pointerUp(id, p)) break;
        input.pointerUp(id, p, true);
      }
      break;
    }

    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
        pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        input.padRemoved();
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (menu.isOpen() && e.type == SDL_CONTROLLERBUTTONDOWN) {
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
            e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
          menu.setOpen(false);
        break;
      }
      input.padButton(padButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      if (padAxis(e.caxis.axis, a))
        input.padAxis(a, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
      break;
    }
    default:
      break;
  }
}

}  // namespace dh::frontend
