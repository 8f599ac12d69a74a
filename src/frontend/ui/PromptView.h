// What the interaction prompt says: the action of the volume the player stands in and faces,
// with the key or button of the device he is using ("E  Open", "X  Talk"), "Locked" at a
// locked door, and nothing for a volume behind him. It reads the scene and the game-state
// flags only and changes neither; the scripts still decide when the prompt fades in.
#pragma once

#include <string>

#include "frontend/ui/Bindings.h"

namespace dh::engine {
class World;
}

namespace dh::frontend {

enum class InputDevice { Keyboard, Gamepad, Touch };

// The labels of the interact key on each device: the keyboard's and the gamepad's as bound, the
// touch screen's as its button reads.
struct InteractLabels {
  std::string keyboard = "E";
  std::string gamepad = "X";
  std::string touch = "E";
  const std::string& of(InputDevice d) const {
    return d == InputDevice::Gamepad ? gamepad : d == InputDevice::Touch ? touch : keyboard;
  }
};

InteractLabels interactLabels(const Bindings& bindings);

struct PromptCaption {
  bool shown = false;  // the player stands in an interaction volume and faces it
  bool locked = false;
  std::string text;                            // "E  Open", "Locked"
  InputDevice device = InputDevice::Keyboard;  // the one the player uses now
};

// A scene text with its keys named as the player has bound them on the device he uses: each
// "{interact}", "{next}"... (an action's name in the options file) becomes its key ("E",
// "Space"), its gamepad button ("X", "A"), or on a touch screen its button's label.
std::string withBoundKeys(const std::string& text, const Bindings& bindings, InputDevice device);

// "{hold}" and "{Hold}" in a scene text: how the player works a key that must be held, as he
// chose it: "hold", or "press" for a player who presses instead of holding.
std::string withHoldWord(const std::string& text, bool pressInsteadOfHold);

// The key that goes on from a line waiting for a press of `action` ("next"); empty for a name
// that is no action.
std::string boundKey(const std::string& action, const Bindings& bindings, InputDevice device);

// The player is the active object tagged "Player"; he faces where the active camera looks.
PromptCaption promptCaption(const engine::World& world, InputDevice device,
                            const InteractLabels& labels = {});

}  // namespace dh::frontend
