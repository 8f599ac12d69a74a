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
  std::string text;  // "E  Open", "Locked"
};

// The player is the active object tagged "Player"; he faces where the active camera looks.
PromptCaption promptCaption(const engine::World& world, InputDevice device,
                            const InteractLabels& labels = {});

}  // namespace dh::frontend
