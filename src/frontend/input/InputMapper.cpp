#include "frontend/input/InputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/InputState.h"
#include "frontend/input/TouchControls.h"
#include "frontend/ui/UiPointer.h"

namespace dh::frontend {

namespace {

constexpr Key kTouchKeys[] = {Key::E, Key::Space, Key::LeftShift, Key::Escape};

// Rescales so the stick's travel beyond the dead zone still spans 0..1.
Vec2 deadZone(Vec2 v) {
  const float len = glm::length(v);
  if (len <= kStickDeadZone) return {0, 0};
  const float scaled = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
  return v / len * scaled;
}

NavDir arrow(PhysicalKey p) {
  switch (p) {
    case PhysicalKey::Up:
      return NavDir::Up;
    case PhysicalKey::Down:
      return NavDir::Down;
    case PhysicalKey::Left:
      return NavDir::Left;
    case PhysicalKey::Right:
      return NavDir::Right;
    default:
      return NavDir::None;
  }
}

NavDir dpadDir(PadButton b) {
  switch (b) {
    case PadButton::DpadUp:
      return NavDir::Up;
    case PadButton::DpadDown:
      return NavDir::Down;
    case PadButton::DpadLeft:
      return NavDir::Left;
    case PadButton::DpadRight:
      return NavDir::Right;
    default:
      return NavDir::None;
  }
}

}  // namespace

InputMapper::InputMapper(engine::InputState& state, UiPointer& ui, TouchControls& touch)
    : state_(state), ui_(ui), touch_(touch) {}

void InputMapper::beginFrame() {
  state_.pressCount.fill(0);
  state_.mouseDx = state_.mouseDy = 0.0f;
}

void InputMapper::endFrame(float unscaledDelta) {
  for (size_t i = 0; i < kKeys; ++i) state_.down[i] = anyDown(static_cast<Key>(i));
  auto anyOther = [](const Held& held) {
    return std::any_of(held.begin(), held.end(), [](const auto& h) { return !h.second; });
  };
  state_.otherKeyDown = anyOther(keys_) || anyOther(buttons_) || !plainPointers_.empty();

  Vec2 pad = deadZone(leftStick_);
  if (navigating()) {
    const NavDir want = dpad_ != NavDir::None ? dpad_ : stickDirection(pad, kStickNavigate);
    bool taken = focus_->navigate(repeat_.hold(want));
    for (int n = repeat_.tick(unscaledDelta); n > 0; --n) taken |= focus_->navigate(repeat_.held());
    // A stick steering the menu is not also walking the player behind it.
    if (taken || focus_->focused()) pad = {0, 0};
  }
  const Vec2 stick = touchShown_ ? touch_.stick() : Vec2(0, 0);
  // Whichever is pushed further wins rather than the two adding up past full speed.
  const Vec2 move = glm::length(stick) > glm::length(pad) ? stick : Vec2(pad.x, -pad.y);
  state_.axes["Horizontal"] = move.x;
  state_.axes["Vertical"] = move.y;

  const Vec2 padLook = deadZone(rightStick_);
  Vec2 look = {padLook.x, -padLook.y};
  const Vec2 touchLook = touch_.takeLook(unscaledDelta);
  if (touchShown_ && glm::length(touchLook) > glm::length(look)) look = touchLook;
  if (invertLook_) look.y = -look.y;
  look *= lookScale_;
  state_.axes["Mouse X"] = look.x;
  state_.axes["Mouse Y"] = look.y;
}

void InputMapper::setTouchControlsShown(bool shown) {
  if (touchShown_ == shown) return;
  touchShown_ = shown;
  if (!shown) {
    // Hidden mid-press (the pause screen came up): the buttons under the fingers let go.
    for (long id : touchFingers_) touch_.fingerUp(id);
    touchFingers_.clear();
    syncTouchKeys();
  }
}

void InputMapper::setUiNavigation(bool on) {
  if (navOn_ == on) return;
  navOn_ = on;
  if (!on) repeat_.hold(NavDir::None);
}

void InputMapper::stopRepeat() {
  dpad_ = NavDir::None;
  repeat_.hold(NavDir::None);
}

bool InputMapper::keyNavigates(PhysicalKey p, bool repeat) {
  if (!navigating()) return false;
  // The keyboard's own repeat steps through a menu while an arrow is held.
  if (const NavDir d = arrow(p); d != NavDir::None) return focus_->navigate(d);
  const bool enter = p == PhysicalKey::Enter || p == PhysicalKey::KeypadEnter;
  return enter && !repeat && focus_->activate();
}

bool InputMapper::padNavigates(PadButton b, bool down) {
  const NavDir d = dpadDir(b);
  if (d != NavDir::None) {
    if (!down) {
      if (dpad_ == d) stopRepeat();
      return false;
    }
    dpad_ = d;
    if (!navigating()) return false;
    return focus_->navigate(repeat_.hold(d));
  }
  return down && b == PadButton::South && navigating() && focus_->activate();
}

void InputMapper::set(Source s, Key k, bool down) {
  auto& slot = held_[s][static_cast<size_t>(k)];
  if (slot == down) return;
  // A press is the key as a whole going down: a second device joining in is not another press.
  if (down && !anyDown(k)) ++state_.pressCount[static_cast<size_t>(k)];
  slot = down;
}

bool InputMapper::anyDown(Key k) const {
  for (const auto& source : held_)
    if (source[static_cast<size_t>(k)]) return true;
  return false;
}

void InputMapper::hold(Source s, Held& held, int code, std::optional<Key> k) {
  // A key already down (a repeat the window let through, a second pad's same button) is no
  // second press.
  if (!held.emplace(code, k).second) return;
  if (k) set(s, *k, true);
}

void InputMapper::letGo(Source s, Held& held, int code) {
  auto it = held.find(code);
  if (it == held.end()) return;
  const std::optional<Key> k = it->second;
  held.erase(it);
  // Two keys on one game key (a bound one and a fixed alternate): it stays down for the other.
  if (!k || std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.second == k; }))
    return;
  set(s, *k, false);
}

void InputMapper::key(PhysicalKey p, int code, bool down, bool repeat) {
  if (down) device_ = InputDevice::Keyboard;
  // A press the menu takes is no key to the game, as a click on a control is not; its release
  // still goes through, which lets go of nothing, or of a key held before the menu came up.
  if (down && keyNavigates(p, repeat)) return;
  if (repeat) return;
  if (down)
    hold(Keyboard, keys_, code, bindings_.gameKeyOf(p));
  else
    letGo(Keyboard, keys_, code);
}

void InputMapper::mouseMotion(float dx, float dy) {
  if (dx != 0 || dy != 0) device_ = InputDevice::Keyboard;
  // The state keeps the window's convention (y down); the game turns it into "Mouse Y" up.
  state_.mouseDx += dx * lookScale_;
  state_.mouseDy += (invertLook_ ? -dy : dy) * lookScale_;
}

void InputMapper::padButton(PadButton b, bool down) {
  if (down) device_ = InputDevice::Gamepad;
  if (padNavigates(b, down)) return;
  const int code = static_cast<int>(b);
  if (down)
    hold(Pad, buttons_, code, bindings_.gameKeyOf(b));
  else
    letGo(Pad, buttons_, code);
}

void InputMapper::trigger(PadButton b, bool& pulled, float v) {
  // Half way is a press; the gap between the two thresholds stops a resting finger flickering.
  const bool now = pulled ? v >= 0.3f : v > 0.5f;
  if (now == pulled) return;
  pulled = now;
  padButton(b, now);
}

void InputMapper::padAxis(PadAxis a, float v) {
  if (std::abs(v) > kStickNavigate) device_ = InputDevice::Gamepad;
  switch (a) {
    case PadAxis::LeftX:
      leftStick_.x = v;
      break;
    case PadAxis::LeftY:
      leftStick_.y = v;
      break;
    case PadAxis::RightX:
      rightStick_.x = v;
      break;
    case PadAxis::RightY:
      rightStick_.y = v;
      break;
    case PadAxis::LeftTrigger:
      trigger(PadButton::LeftTrigger, leftPulled_, v);
      break;
    case PadAxis::RightTrigger:
      trigger(PadButton::RightTrigger, rightPulled_, v);
      break;
  }
}

void InputMapper::padRemoved() {
  for (size_t i = 0; i < kKeys; ++i) set(Pad, static_cast<Key>(i), false);
  buttons_.clear();
  leftStick_ = rightStick_ = {0, 0};
  leftPulled_ = rightPulled_ = false;
  stopRepeat();
}

void InputMapper::pointerDown(long id, Vec2 p, bool touch) {
  device_ = touch ? InputDevice::Touch : InputDevice::Keyboard;
  if (ui_.down(id, p)) return;
  if (touch && touchShown_ && touch_.fingerDown(id, p)) {
    touchFingers_.insert(id);
    syncTouchKeys();
    return;
  }
  // A click or tap on nothing in particular: "any key" for a title screen's "press any key".
  plainPointers_.insert(id);
}

void InputMapper::pointerMove(long id, Vec2 p, bool touch) {
  ui_.move(id, p);
  if (touch && touchFingers_.count(id)) {
    touch_.fingerMove(id, p);
    syncTouchKeys();
  }
}

void InputMapper::pointerUp(long id, Vec2 p, bool /*touch*/) {
  if (ui_.up(id, p)) return;
  if (touchFingers_.erase(id)) {
    touch_.fingerUp(id);
    syncTouchKeys();
  }
  plainPointers_.erase(id);
}

void InputMapper::syncTouchKeys() {
  for (Key k : kTouchKeys) set(Touch, k, touch_.held(k));
}

void InputMapper::focusLost(bool pause) {
  for (size_t s = 0; s < SourceCount; ++s)
    for (size_t i = 0; i < kKeys; ++i) set(static_cast<Source>(s), static_cast<Key>(i), false);
  keys_.clear();
  buttons_.clear();
  leftPulled_ = rightPulled_ = false;
  plainPointers_.clear();
  touchFingers_.clear();
  touch_.cancelAll();
  ui_.cancelAll();
  leftStick_ = rightStick_ = {0, 0};
  stopRepeat();
  if (pause) inject(Key::Escape);
}

void InputMapper::inject(Key k) { ++state_.pressCount[static_cast<size_t>(k)]; }

}  // namespace dh::frontend
