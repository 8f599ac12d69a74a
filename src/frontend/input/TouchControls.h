// The on-screen controls of a touch screen: a move stick at the bottom left, a look area over
// the rest of the right side, and buttons for interact (E), jump/skip (Space), sprint and pause.
// They answer as the same keys and axes as the keyboard; the window draws them from widgets().
#pragma once

#include <map>
#include <vector>

#include "core/Input.h"
#include "core/Math.h"
#include "frontend/ui/UiLayout.h"

namespace dh::frontend {

struct TouchWidget {
  enum class Shape { Stick, Knob, Button };
  Shape shape = Shape::Button;
  Vec2 center{0, 0};  // window pixels
  float radius = 0.0f;
  const char* label = "";
  bool pressed = false;
};

// Finger speed across the look area, in reference pixels per second, that counts as a full
// deflection of "Mouse X"/"Mouse Y": a brisk half-screen swipe in about a third of a second.
inline constexpr float kTouchLookFullScale = 2000.0f;

class TouchControls {
 public:
  // Lays the controls out for a window of this size.
  void layout(float widthPx, float heightPx);

  // True when the controls took the finger (every finger on the screen is theirs: the stick's
  // half, a button, or the look area).
  bool fingerDown(long id, Vec2 p);
  void fingerMove(long id, Vec2 p);
  void fingerUp(long id);
  void cancelAll();

  bool held(Key k) const;
  // The stick, -1..1 each way; up is +y.
  Vec2 stick() const { return stick_; }
  // The look area's motion since the last call as a rate, -1..1; up is +y.
  Vec2 takeLook(float unscaledDelta);

  std::vector<TouchWidget> widgets() const;

 private:
  enum class Role { Stick, Look, ButtonE, ButtonSpace, ButtonSprint, ButtonPause };
  struct Finger {
    Role role;
    Vec2 last;
  };
  struct ButtonDef {
    Role role;
    Key key;
    const char* label;
    Vec2 center;
    float radius;
  };
  void updateStick(Vec2 p);

  float scale_ = 1.0f;
  float width_ = kCanvasWidth, height_ = kCanvasHeight;
  Vec2 stickCenter_{0, 0};
  float stickRadius_ = 0.0f;
  std::vector<ButtonDef> buttons_;
  std::map<long, Finger> fingers_;
  Vec2 stick_{0, 0};
  Vec2 lookPixels_{0, 0};
};

}  // namespace dh::frontend
