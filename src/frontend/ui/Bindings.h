// The keys and gamepad buttons the player presses for each of the game's actions: his to choose
// on the options' Controls screen and kept in his own options. One key and one button per
// action, never one for two: binding a key another action has swaps the two. Escape and Start
// always pause, so nobody can lock himself out of the menus; the arrows, the d-pad and a few
// spare buttons keep a fixed role while nothing is bound to them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/Input.h"

namespace dh::frontend {

// Keys by their place on the keyboard, so WASD walks on any layout, numbered as the USB keyboard
// usage table numbers them (SDL's scancodes are the same numbers). Keys outside this list are
// Other: the game has no use for them, though they still count as "any key".
// clang-format off
enum class PhysicalKey : int {
  Other = 0,
  A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num1 = 30, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
  Enter = 40, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Semicolon = 51, Apostrophe, Grave, Comma, Period, Slash, CapsLock,
  F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PrintScreen = 70, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
  Right = 79, Left, Down, Up,
  NumLock = 83, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0,
  KeypadPeriod = 99,
  LeftCtrl = 224, LeftShift, LeftAlt, LeftGui, RightCtrl, RightShift, RightAlt, RightGui,
};
// clang-format on

// Gamepad buttons by their place (the names in comments are what they are called on the pads
// most players hold). The triggers count as buttons once pulled past half way.
enum class PadButton {
  South,  // A
  West,   // X
  North,  // Y
  East,   // B: back out of a menu
  Start,  // pause
  Back,
  LeftShoulder,
  LeftStick,  // pressing the stick in
  RightShoulder,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  Other
};

// What the player does, each answering as one of the game's keys.
enum class Action { Forward, Back, Left, Right, Sprint, Interact, Next, Pause, Count };
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

Key gameKey(Action a);
// "Walk forward", "Next line"...: the row's label on the Controls screen.
const char* actionLabel(Action a);
// "forward", "next"...: the action's name in the options file.
const char* actionId(Action a);
// Pause stays on Escape and Start.
bool rebindable(Action a);

// The key behind a usage number; Other for a key the game does not know.
PhysicalKey keyFromUsage(int usage);
// "E", "Left Shift", "Space", "Keypad 1"; empty for Other.
std::string_view keyName(PhysicalKey k);
std::string_view buttonName(PadButton b);
// The inverse of the names above, whatever the letter case; none for a name nobody gave.
std::optional<PhysicalKey> keyByName(std::string_view name);
std::optional<PadButton> buttonByName(std::string_view name);

// Keys an action may be bound to: not Escape (pause, and the way out of every menu), not F10 or
// F11 (the options and full screen), not Other.
bool bindableKey(PhysicalKey k);
// Not Start (pause), B or Back (they back out of a menu, and of the wait for a button), not Other.
bool bindableButton(PadButton b);

struct Bindings {
  std::array<PhysicalKey, kActionCount> keys{
      PhysicalKey::W,         PhysicalKey::S, PhysicalKey::A,     PhysicalKey::D,
      PhysicalKey::LeftShift, PhysicalKey::E, PhysicalKey::Space, PhysicalKey::Escape};
  std::array<PadButton, kActionCount> buttons{
      PadButton::DpadUp,       PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight,
      PadButton::LeftShoulder, PadButton::West,     PadButton::South,    PadButton::Start};

  PhysicalKey key(Action a) const { return keys[static_cast<size_t>(a)]; }
  PadButton button(Action a) const { return buttons[static_cast<size_t>(a)]; }

  // Binds `k` to `a`; an action that had `k` takes `a`'s old key. False, and nothing changes,
  // for a key no action may have or an action that keeps its own.
  bool bindKey(Action a, PhysicalKey k);
  bool bindButton(Action a, PadButton b);

  // The game key a press of `k` is: the action bound to it, else the key's fixed role (the
  // arrows walk), else none.
  std::optional<Key> gameKeyOf(PhysicalKey k) const;
  // Likewise for a button: the d-pad walks, Y interacts, the left stick and trigger sprint.
  std::optional<Key> gameKeyOf(PadButton b) const;

  bool operator==(const Bindings&) const = default;
};

}  // namespace dh::frontend
