// Mouse and finger presses on the scene's buttons, toggles and sliders. A press that starts on
// a control belongs to it until released: a button clicks when released over itself, a toggle
// flips on release, a slider follows the pointer while held.
#pragma once

#include <map>
#include <memory>

#include "core/Math.h"
#include "core/Ref.h"
#include "frontend/ui/UiLayout.h"

namespace dh::engine {
struct UiElement;
}

namespace dh::frontend {

class UiPointer {
 public:
  // The layout the next presses are tested against; rebuilt every frame by the caller.
  void setLayout(const UiLayout* layout) { layout_ = layout; }

  // Pointer ids: kMouse for the mouse, finger ids for touches.
  static constexpr long kMouse = -1;

  // True when a control took the press.
  bool down(long id, Vec2 p);
  void move(long id, Vec2 p);
  // True when the pointer had been taken by a control (the release is the control's too).
  bool up(long id, Vec2 p);
  bool holds(long id) const { return grabs_.count(id) != 0; }
  void cancelAll() { grabs_.clear(); }

  // The element under the mouse, for a hover highlight; null if none.
  const engine::UiElement* hovered() const;
  // The element a pointer is holding down, for a pressed look; null if none.
  bool pressed(const engine::UiElement* e) const;

 private:
  struct Grab {
    engine::UiElement* element = nullptr;
    engine::Object* object = nullptr;
    UiKind kind = UiKind::Button;
    UiBox box;
    std::weak_ptr<Lifetime> life;  // the control's object; a destroyed one is let go
    bool alive() const;            // its object still exists and is showing
  };
  void drag(Grab& g, Vec2 p);

  const UiLayout* layout_ = nullptr;
  std::map<long, Grab> grabs_;
  Vec2 mouse_{-1, -1};
};

}  // namespace dh::frontend
