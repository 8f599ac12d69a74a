// The window's events turned into the input mapper's calls, and the window-level keys
// (fullscreen, the options screen).
#include <algorithm>

#include "engine/Game.h"
#include "frontend/window/WindowRules.h"
#include "frontend/window/WindowSession.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

// Scancodes are the keys' places (so WASD walks on any keyboard layout), numbered as the USB
// usage table numbers them, as PhysicalKey is.
static_assert(static_cast<int>(PhysicalKey::E) == SDL_SCANCODE_E);
static_assert(static_cast<int>(PhysicalKey::Num0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(PhysicalKey::Enter) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(PhysicalKey::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(PhysicalKey::Up) == SDL_SCANCODE_UP);
static_assert(static_cast<int>(PhysicalKey::KeypadPeriod) == SDL_SCANCODE_KP_PERIOD);
static_assert(static_cast<int>(PhysicalKey::LeftShift) == SDL_SCANCODE_LSHIFT);
static_assert(static_cast<int>(PhysicalKey::RightGui) == SDL_SCANCODE_RGUI);

PhysicalKey physical(SDL_Scancode c) { return keyFromUsage(static_cast<int>(c)); }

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
  // A stand-in view frees the cursor only because no one walks; it is no menu to open from.
  menu.setOpenerShown(options.screenshot.empty() &&
                      optionsButtonShown(game.world(), layout, relativeMouse));
}

void Session::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(e.key);
      break;
    case SDL_MOUSEMOTION:
      handleMouseMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      handleMouseButton(e.button);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      handleFinger(e.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      handlePadDevice(e.cdevice);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      handlePadButton(e.cbutton);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      PadAxis a;
      if (!padAxis(e.caxis.axis, a)) break;
      const float v = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      // A trigger pulled half way is a button to a Controls row waiting for one.
      const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
      if (trigger && v > 0.5f && menu.waitingForBinding()) {
        menu.takeButton(a == PadAxis::LeftTrigger ? PadButton::LeftTrigger
                                                  : PadButton::RightTrigger);
        break;
      }
      input.padAxis(a, v);
      break;
    }
    default:
      break;
  }
}

void Session::handleWindowEvent(const SDL_WindowEvent& e) {
  if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    focused = false;
    // Leaving the window mid-walk must not leave him walking into a wall, and a scene with a
    // pause screen pauses just as if Escape had been pressed.
    input.focusLost(pausesWhenLeft && scenePausable());
    updateMouseMode();
  } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    focused = true;
  } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    refreshSize();
  }
}

void Session::handleKey(const SDL_KeyboardEvent& e) {
  const bool down = e.type == SDL_KEYDOWN;
  const SDL_Scancode code = e.keysym.scancode;
  const PhysicalKey key = physical(code);
  // A Controls row waiting for its key takes the next one, F11 and the rest (Escape cancels).
  if (down && menu.waitingForBinding()) {
    if (!e.repeat) menu.takeKey(key);
    return;
  }
  if (down && !e.repeat) {
    const bool altEnter = code == SDL_SCANCODE_RETURN && (e.keysym.mod & KMOD_ALT);
    if (code == SDL_SCANCODE_F11 || altEnter) {
      settings.fullscreen = !settings.fullscreen;
      applySettings(true);
      return;
    }
    if (code == SDL_SCANCODE_F10 || (menu.isOpen() && code == SDL_SCANCODE_ESCAPE)) {
      if (code == SDL_SCANCODE_F10)
        menu.setOpen(!menu.isOpen());
      else
        menu.back();
      // Keys held when the screen opened would otherwise stay down behind it.
      if (menu.isOpen()) input.focusLost(false);
      return;
    }
  }
  // While the options screen is up the game hears no new presses; releases still count. The
  // arrows and the walking keys as bound move about it.
  if (down && menu.isOpen()) {
    const Bindings& b = settings.bindings;
    if (key == PhysicalKey::Left || key == b.key(Action::Left)) menu.nudge(-1);
    if (key == PhysicalKey::Right || key == b.key(Action::Right)) menu.nudge(1);
    if (key == PhysicalKey::Up || key == b.key(Action::Forward)) menu.navigate(-1);
    if (key == PhysicalKey::Down || key == b.key(Action::Back)) menu.navigate(1);
    const bool enter =
        key == PhysicalKey::Enter || key == PhysicalKey::KeypadEnter || key == PhysicalKey::Space;
    if (enter && !e.repeat) {
      if (menu.brightnessOnly())
        menu.confirm();
      else
        menu.activate();
    }
    return;
  }
  input.key(key, static_cast<int>(code), down, e.repeat != 0);
}

void Session::handleMouseMotion(const SDL_MouseMotionEvent& e) {
  // Fingers are handled as fingers; SDL's copies of them as mouse events are ignored.
  if (e.which == SDL_TOUCH_MOUSEID) return;
  if (relativeMouse) {
    input.mouseMotion(static_cast<float>(e.xrel), static_cast<float>(e.yrel));
    return;
  }
  const Vec2 p = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
  menu.pointerMove(UiPointer::kMouse, p);
  input.pointerMove(UiPointer::kMouse, p, false);
}

void Session::handleMouseButton(const SDL_MouseButtonEvent& e) {
  if (e.which == SDL_TOUCH_MOUSEID) return;
  const Vec2 p = toPixels(static_cast<float>(e.x), static_cast<float>(e.y));
  const long id = UiPointer::kMouse - e.button;  // each mouse button on its own
  const long inputId = e.button == SDL_BUTTON_LEFT ? UiPointer::kMouse : id;
  if (e.type == SDL_MOUSEBUTTONDOWN) {
    if (menu.pointerDown(id, p) || ads.pointerDown(p)) return;
    input.pointerDown(inputId, p, false);
  } else {
    if (menu.pointerUp(id, p)) return;
    input.pointerUp(inputId, p, false);
  }
}

void Session::handleFinger(const SDL_TouchFingerEvent& e) {
  touchSeen = true;
  const Vec2 p{e.x * drawableW, e.y * drawableH};
  // Finger ids are only unique per touch device.
  const long id =
      static_cast<long>(e.fingerId & 0xffffff) + 1 + (static_cast<long>(e.touchId & 0xff) << 24);
  input.setTouchControlsShown(touchControlsShown());
  if (e.type == SDL_FINGERDOWN) {
    if (menu.pointerDown(id, p) || ads.pointerDown(p)) return;
    input.pointerDown(id, p, true);
  } else if (e.type == SDL_FINGERMOTION) {
    menu.pointerMove(id, p);
    input.pointerMove(id, p, true);
  } else {
    if (menu.pointerUp(id, p)) return;
    input.pointerUp(id, p, true);
  }
}

void Session::handlePadDevice(const SDL_ControllerDeviceEvent& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index when a pad arrives and its instance id when it leaves.
    if (PadHandle c{SDL_GameControllerOpen(e.which)}) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c.get()));
      pads[id] = std::move(c);
    }
  } else if (pads.erase(e.which) > 0) {
    input.padRemoved();
  }
}

void Session::handlePadButton(const SDL_ControllerButtonEvent& e) {
  const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
  const PadButton button = padButton(e.button);
  if (down && menu.waitingForBinding()) {
    menu.takeButton(button);
    return;
  }
  if (menu.isOpen() && down) {
    if (button == PadButton::East) menu.back();
    if (button == PadButton::Start) menu.setOpen(false);
    if (button == PadButton::DpadLeft) menu.nudge(-1);
    if (button == PadButton::DpadRight) menu.nudge(1);
    if (button == PadButton::DpadUp) menu.navigate(-1);
    if (button == PadButton::DpadDown) menu.navigate(1);
    if (button == PadButton::South) {
      if (menu.brightnessOnly())
        menu.confirm();
      else
        menu.activate();
    }
    return;
  }
  input.padButton(button, down);
}

}  // namespace dh::frontend
