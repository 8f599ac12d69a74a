// The raw input of one frame as the front end (or a scenario) reports it; the Game turns it
// into held/pressed answers and axes for the scripts.
#pragma once

#include <array>
#include <map>
#include <string>

#include "core/Input.h"

namespace dh::engine {

struct InputState {
  std::array<bool, static_cast<size_t>(Key::Count)> down{};
  // Presses that went down (and maybe up again) since the last frame.
  std::array<int, static_cast<size_t>(Key::Count)> pressCount{};
  bool otherKeyDown = false;  // any key or on-screen button without a Key of its own
  // Stick or touch values, -1..1, by axis name ("Horizontal", "Vertical", "Mouse X", "Mouse Y").
  std::map<std::string, float, std::less<>> axes;
  // Mouse motion in pixels since the last frame; turned into "Mouse X"/"Mouse Y" rates.
  float mouseDx = 0.0f, mouseDy = 0.0f;
  // The player's choice: at a place that wants a key held, one press holds it (HeldAction).
  bool pressInsteadOfHold = false;

  void press(Key k) {
    down[static_cast<size_t>(k)] = true;
    ++pressCount[static_cast<size_t>(k)];
  }
  void release(Key k) { down[static_cast<size_t>(k)] = false; }
};

}  // namespace dh::engine
