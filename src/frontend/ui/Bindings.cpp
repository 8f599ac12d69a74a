/*
 * Translates physical keys and pad buttons into the keys the game listens for, by way of actions.
 * A press is looked up among the player's bindings first, and the action found gives its game key;
 * if no action holds it, a short list of fixed meanings applies. Rebinding goes through a check of
 * both the action and the input, then a swap that keeps two actions from ending up on one input.
 * The name tables serve both directions, and also decide what may be bound: an input without a
 * name is refused.
 */
#include "frontend/ui/Bindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace dh::frontend {

namespace {

using P = PhysicalKey;

// Every key the game knows, with the name the player reads and the options file keeps.
constexpr std::pair<PhysicalKey, std::string_view> kKeyNames[] = {
    {P::A, "A"},
    {P::B, "B"},
    {P::C, "C"},
    {P::D, "D"},
    {P::E, "E"},
    {P::F, "F"},
    {P::G, "G"},
    {P::H, "H"},
    {P::I, "I"},
    {P::J, "J"},
    {P::K, "K"},
    {P::L, "L"},
    {P::M, "M"},
    {P::N, "N"},
    {P::O, "O"},
    {P::P, "P"},
    {P::Q, "Q"},
    {P::R, "R"},
    {P::S, "S"},
    {P::T, "T"},
    {P::U, "U"},
    {P::V, "V"},
    {P::W, "W"},
    {P::X, "X"},
    {P::Y, "Y"},
    {P::Z, "Z"},
    {P::Num1, "1"},
    {P::Num2, "2"},
    {P::Num3, "3"},
    {P::Num4, "4"},
    {P::Num5, "5"},
    {P::Num6, "6"},
    {P::Num7, "7"},
    {P::Num8, "8"},
    {P::Num9, "9"},
    {P::Num0, "0"},
    {P::Enter, "Enter"},
    {P::Escape, "Escape"},
    {P::Backspace, "Backspace"},
    {P::Tab, "Tab"},
    {P::Space, "Space"},
    {P::Minus, "-"},
    {P::Equals, "="},
    {P::LeftBracket, "["},
    {P::RightBracket, "]"},
    {P::Backslash, "\\"},
    {P::Semicolon, ";"},
    {P::Apostrophe, "'"},
    {P::Grave, "`"},
    {P::Comma, ","},
    {P::Period, "."},
    {P::Slash, "/"},
    {P::CapsLock, "Caps Lock"},
    {P::F1, "F1"},
    {P::F2, "F2"},
    {P::F3, "F3"},
    {P::F4, "F4"},
    {P::F5, "F5"},
    {P::F6, "F6"},
    {P::F7, "F7"},
    {P::F8, "F8"},
    {P::F9, "F9"},
    {P::F10, "F10"},
    {P::F11, "F11"},
    {P::F12, "F12"},
    {P::PrintScreen, "Print Screen"},
    {P::ScrollLock, "Scroll Lock"},
    {P::Pause, "Pause"},
    {P::Insert, "Insert"},
    {P::Home, "Home"},
    {P::PageUp, "Page Up"},
    {P::Delete, "Delete"},
    {P::End, "End"},
    {P::PageDown, "Page Down"},
    {P::Right, "Right"},
    {P::Left, "Left"},
    {P::Down, "Down"},
    {P::Up, "Up"},
    {P::NumLock, "Num Lock"},
    {P::KeypadDivide, "Keypad /"},
    {P::KeypadMultiply, "Keypad *"},
    {P::KeypadMinus, "Keypad -"},
    {P::KeypadPlus, "Keypad +"},
    {P::KeypadEnter, "Keypad Enter"},
    {P::Keypad1, "Keypad 1"},
    {P::Keypad2, "Keypad 2"},
    {P::Keypad3, "Keypad 3"},
    {P::Keypad4, "Keypad 4"},
    {P::Keypad5, "Keypad 5"},
    {P::Keypad6, "Keypad 6"},
    {P::Keypad7, "Keypad 7"},
    {P::Keypad8, "Keypad 8"},
    {P::Keypad9, "Keypad 9"},
    {P::Keypad0, "Keypad 0"},
    {P::KeypadPeriod, "Keypad ."},
    {P::LeftCtrl, "Left Ctrl"},
    {P::LeftShift, "Left Shift"},
    {P::LeftAlt, "Left Alt"},
    {P::LeftGui, "Left Super"},
    {P::RightCtrl, "Right Ctrl"},
    {P::RightShift, "Right Shift"},
    {P::RightAlt, "Right Alt"},
    {P::RightGui, "Right Super"},
};

using B = PadButton;

// The names go by position: South, the lowest face button, reads A, whatever is printed on the
// pad. These are also the spellings buttonByName accepts.
constexpr std::pair<PadButton, std::string_view> kButtonNames[] = {
    {B::South, "A"},
    {B::East, "B"},
    {B::West, "X"},
    {B::North, "Y"},
    {B::Start, "Start"},
    {B::Back, "Back"},
    {B::LeftShoulder, "LB"},
    {B::RightShoulder, "RB"},
    {B::LeftTrigger, "LT"},
    {B::RightTrigger, "RT"},
    {B::LeftStick, "LS"},
    {B::RightStick, "RS"},
    {B::DpadUp, "D-pad Up"},
    {B::DpadDown, "D-pad Down"},
    {B::DpadLeft, "D-pad Left"},
    {B::DpadRight, "D-pad Right"},
};

struct ActionDef {
  Key key;
  const char* label;
  const char* id;
};

// Looked up by the action's number, so the rows must stand in the order of the Action enum. The
// first field is what the game receives, and it stays the same whatever the player binds: Walk
// forward sends Key::W even from another key.
constexpr ActionDef kActions[kActionCount] = {
    {Key::W, "Walk forward", "forward"},  {Key::S, "Walk back", "back"},
    {Key::A, "Step left", "left"},        {Key::D, "Step right", "right"},
    {Key::LeftShift, "Sprint", "sprint"}, {Key::E, "Interact", "interact"},
    {Key::Space, "Next line", "next"},    {Key::Escape, "Pause", "pause"},
};

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters: tolower is undefined for negative values, which a plain char can
           // hold for bytes above 127.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

template <class T, size_t N>
std::optional<T> byName(const std::pair<T, std::string_view> (&table)[N], std::string_view name) {
  // The first match wins and case is ignored, so "caps lock" finds Caps Lock, but spaces must
  // match.
  for (const auto& [value, n] : table)
    if (sameName(n, name)) return value;
  return std::nullopt;
}

template <class T, size_t N>
std::string_view nameOf(const std::pair<T, std::string_view> (&table)[N], T value) {
  for (const auto& [v, n] : table)
    if (v == value) return n;
  // An empty name marks a value missing from the table; bindableKey and bindableButton rely on
  // this.
  return {};
}

// Binds in `slots`, swapping with the action that held `want`.
template <class T>
void swapInto(std::array<T, kActionCount>& slots, Action a, T want) {
  // A reference, so the old value must stay here until the loop has handed it on. With forward on
  // W and back on S, binding back to W first gives forward S, then back W, and neither action is
  // left without a key. If the action already holds the wanted input, nothing changes.
  T& mine = slots[static_cast<size_t>(a)];
  for (T& other : slots)
    if (other == want) other = mine;
  mine = want;
}

template <class T>
std::optional<Action> actionOf(const std::array<T, kActionCount>& slots, T value) {
  // If two actions hold the same input, the one earlier in the enum answers.
  for (size_t i = 0; i < kActionCount; ++i)
    if (slots[i] == value) return static_cast<Action>(i);
  return std::nullopt;
}

}  // namespace

// This and the two lookups below index without a check, so Action::Count must not be passed.
Key gameKey(Action a) { return kActions[static_cast<size_t>(a)].key; }
const char* actionLabel(Action a) { return kActions[static_cast<size_t>(a)].label; }
const char* actionId(Action a) { return kActions[static_cast<size_t>(a)].id; }
bool rebindable(Action a) { return a != Action::Pause && a != Action::Count; }

PhysicalKey keyFromUsage(int usage) {
  // Relies on the enum's values being the usage numbers themselves. A number outside the table
  // becomes Other, which cannot be bound.
  for (const auto& [k, n] : kKeyNames)
    if (static_cast<int>(k) == usage) return k;
  return PhysicalKey::Other;
}

std::string_view keyName(PhysicalKey k) { return nameOf(kKeyNames, k); }
std::string_view buttonName(PadButton b) { return nameOf(kButtonNames, b); }
std::optional<PhysicalKey> keyByName(std::string_view name) { return byName(kKeyNames, name); }
std::optional<PadButton> buttonByName(std::string_view name) { return byName(kButtonNames, name); }

bool bindableKey(PhysicalKey k) {
  // Escape keeps its fixed meaning in gameKeyOf, so no other action can take it over.
  return k != PhysicalKey::Other && k != PhysicalKey::Escape && k != PhysicalKey::F10 &&
         k != PhysicalKey::F11 && !keyName(k).empty();
}

bool bindableButton(PadButton b) {
  return b != PadButton::Start && b != PadButton::East && b != PadButton::Back &&
         b != PadButton::Other && !buttonName(b).empty();
}

bool Bindings::bindKey(Action a, PhysicalKey k) {
  // Both checks come before any change, so a false result leaves the bindings as they were.
  if (!rebindable(a) || !bindableKey(k)) return false;
  swapInto(keys, a, k);
  return true;
}

bool Bindings::bindButton(Action a, PadButton b) {
  if (!rebindable(a) || !bindableButton(b)) return false;
  swapInto(buttons, a, b);
  return true;
}

std::optional<Key> Bindings::gameKeyOf(PhysicalKey k) const {
  // The player's bindings come first, so an arrow key bound to Walk forward sends Key::W and no
  // longer Key::Up.
  if (const auto a = actionOf(keys, k)) return gameKey(*a);
  switch (k) {
    case PhysicalKey::Up:
      return Key::Up;
    case PhysicalKey::Down:
      return Key::Down;
    case PhysicalKey::Left:
      return Key::Left;
    case PhysicalKey::Right:
      return Key::Right;
    case PhysicalKey::Escape:
      return Key::Escape;
    default:
      return std::nullopt;
  }
}

std::optional<Key> Bindings::gameKeyOf(PadButton b) const {
  // As with keys, a bound button loses its fixed meaning below: North sends Key::E by default, but
  // another action's key once bound to it.
  if (const auto a = actionOf(buttons, b)) return gameKey(*a);
  switch (b) {
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    case PadButton::North:
      return Key::E;
    // Both send the sprint key while no action holds them, so sprint can have more than one button
    // at once.
    case PadButton::LeftStick:
    case PadButton::LeftTrigger:
      return Key::LeftShift;
    case PadButton::Start:
      return Key::Escape;
    // Unbound buttons outside this list, such as East and Back, give nothing here.
    default:
      return std::nullopt;
  }
}

}  // namespace dh::frontend
