// What scripts ask of the player's input: keys held or pressed this frame, and named axes.
// Keyboard, mouse, gamepad and the on-screen touch controls all answer through this.
#pragma once

#include <string_view>

namespace dh {

enum class Key { E, Space, LeftShift, Escape, W, A, S, D, Up, Down, Left, Right, Count };

class Input {
 public:
  virtual ~Input() = default;
  virtual bool held(Key key) const = 0;
  // Down now and up last frame; a key that went down and up between two frames counts once.
  virtual bool pressed(Key key) const = 0;
  virtual bool anyHeld() const = 0;
  // "Horizontal", "Vertical" (-1..1), "Mouse X", "Mouse Y" (rates, unclamped for the mouse).
  virtual float axis(std::string_view name) const = 0;
};

}  // namespace dh
