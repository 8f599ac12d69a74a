// Moving through the scene's buttons, toggles and sliders without a pointer: the d-pad, the
// left stick or the arrow keys step a focus to the nearest control in that direction, and A or
// Enter works the focused one. Nothing shows until the first such press, so a mouse player
// sees the screens as they always were.
#pragma once

#include <memory>

#include "core/Ref.h"
#include "frontend/ui/UiLayout.h"

namespace dh::engine {
struct UiElement;
}

namespace dh::frontend {

enum class NavDir { None, Up, Down, Left, Right };

// The control nearest `from` in direction `d` among `layout`'s, judged by their boxes; null if
// nothing lies that way.
const UiNode* nearestInDirection(const UiLayout& layout, const UiBox& from, NavDir d);

class UiFocus {
 public:
  // The layout the focus lives in; rebuilt every frame by the caller. A focused control that is
  // no longer in it (destroyed, hidden, or its screen closed) loses the focus.
  void setLayout(const UiLayout* layout);

  // True when the UI took the press: there is a control to move to, or one to work.
  bool navigate(NavDir d);
  bool activate();
  void clear();

  // The control drawn with the focus outline; null before the first navigation press.
  const engine::UiElement* focused() const;
  const UiNode* focusedNode() const;

  // One press of left or right moves a slider this share of its range.
  static constexpr float kSliderStep = 0.1f;

 private:
  const UiNode* first() const;
  // Puts the focus on the first control, if there is one; false when the screen has none.
  bool reveal();
  void focus(const UiNode& n);

  const UiLayout* layout_ = nullptr;
  engine::UiElement* element_ = nullptr;
  std::weak_ptr<Lifetime> life_;
};

// Turns a held d-pad or stick direction into single navigation steps: one on the press, then,
// after a pause, a steady repeat while it stays held.
class NavRepeat {
 public:
  static constexpr float kFirstDelay = 0.4f, kInterval = 0.12f;

  // The direction held now; returns the direction to step this time (None for no step).
  NavDir hold(NavDir d);
  // Real time passing; returns how many repeat steps came due.
  int tick(float dt);
  NavDir held() const { return held_; }

 private:
  NavDir held_ = NavDir::None;
  float wait_ = 0.0f;
};

// The stick's direction for navigating: its stronger axis once past `threshold`.
NavDir stickDirection(Vec2 stick, float threshold);

}  // namespace dh::frontend
