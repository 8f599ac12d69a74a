// Turns the window's raw events (keys, mouse, gamepad, fingers) into the InputState the game
// reads each frame. Every device answers through the same keys and axes. Presses on the scene's
// UI controls go to the controls first and never also count as a held key; fingers go to the
// on-screen controls when those are showing. Free of any window library, so it runs in tests.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>

#include "core/Input.h"
#include "core/Math.h"
#include "frontend/ui/Bindings.h"
#include "frontend/ui/PromptView.h"
#include "frontend/ui/UiFocus.h"

namespace dh::engine {
struct InputState;
}

namespace dh::frontend {

class UiPointer;
class TouchControls;

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// Stick travel ignored around the centre: worn sticks rest a little off zero.
inline constexpr float kStickDeadZone = 0.18f;
// How far (past the dead zone) the stick must lean to step a menu's focus.
inline constexpr float kStickNavigate = 0.5f;

class InputMapper {
 public:
  InputMapper(engine::InputState& state, UiPointer& ui, TouchControls& touch);

  // Starts a new frame of events: clears the previous frame's presses and mouse motion.
  void beginFrame();
  // Writes what is held and the axes into the state; `unscaledDelta` is the frame's real time.
  void endFrame(float unscaledDelta);

  void setInvertLook(bool invert) { invertLook_ = invert; }
  // The player's keys and buttons. A key held while they change lets go of what it pressed.
  void setBindings(const Bindings& b) { bindings_ = b; }
  // The player's own look sensitivity: mouse, stick and touch look scaled by it, on top of
  // whatever factor the scene's own slider applies.
  void setLookScale(float scale) { lookScale_ = scale; }
  // The menu focus that arrows, the d-pad, the left stick, A and Enter drive while the cursor
  // is free; with none, or while the player walks, those are the game's keys as ever.
  void setUiFocus(UiFocus* focus) { focus_ = focus; }
  void setUiNavigation(bool on);
  // Whether fingers drive the on-screen controls (they show) or act as plain taps.
  void setTouchControlsShown(bool shown);

  // `code` tells apart keys that map to Other; repeats from a held key are ignored. Arrows and
  // Enter drive a menu's focus whatever is bound to them; otherwise a key is what it is bound to.
  void key(PhysicalKey k, int code, bool down, bool repeat = false);
  // Relative motion in window pixels, y down (only while the mouse looks around).
  void mouseMotion(float dx, float dy);

  void padButton(PadButton b, bool down);
  void padAxis(PadAxis a, float value);  // sticks -1..1 (y down), triggers 0..1
  void padRemoved();

  // Pointer presses in window pixels; `id` is UiPointer::kMouse or a finger id.
  void pointerDown(long id, Vec2 p, bool touch);
  void pointerMove(long id, Vec2 p, bool touch);
  void pointerUp(long id, Vec2 p, bool touch);

  // Lets go of everything (the window lost focus); with `pause`, also presses Escape once so
  // a scene with a pause screen pauses as if the player had pressed it.
  void focusLost(bool pause);

  // A press of a key for this frame, from the window itself rather than a device.
  void inject(Key k);

  // The device the player used last (the mouse counts as the keyboard's): the prompts name
  // its interact key.
  InputDevice device() const { return device_; }

 private:
  enum Source { Keyboard, Pad, Touch, SourceCount };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

  // Each key or button held, and the game key it pressed (none: it is only "any key").
  using Held = std::map<int, std::optional<Key>>;
  void set(Source s, Key k, bool down);
  void hold(Source s, Held& held, int code, std::optional<Key> k);
  void letGo(Source s, Held& held, int code);
  void trigger(PadButton b, bool& pulled, float v);
  bool anyDown(Key k) const;
  void syncTouchKeys();
  bool navigating() const { return navOn_ && focus_; }
  bool keyNavigates(PhysicalKey p, bool repeat);
  bool padNavigates(PadButton b, bool down);
  void stopRepeat();

  engine::InputState& state_;
  UiPointer& ui_;
  TouchControls& touch_;
  std::array<std::array<bool, kKeys>, SourceCount> held_{};
  Bindings bindings_;
  Held keys_, buttons_;
  std::set<long> plainPointers_;  // mouse buttons and taps that hit no control
  std::set<long> touchFingers_;   // fingers the on-screen controls own
  Vec2 leftStick_{0, 0}, rightStick_{0, 0};
  bool leftPulled_ = false, rightPulled_ = false;  // the triggers, past half way
  bool invertLook_ = false;
  float lookScale_ = 1.0f;
  bool touchShown_ = false;
  UiFocus* focus_ = nullptr;
  bool navOn_ = false;
  NavDir dpad_ = NavDir::None;  // the d-pad direction held, which outranks the stick
  NavRepeat repeat_;
  InputDevice device_ = InputDevice::Keyboard;
};

}  // namespace dh::frontend
