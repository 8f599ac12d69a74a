// Where the scene's UI elements land in the window. Layout is in a 1280×720 reference canvas
// scaled uniformly to fit the window (so nothing leaves the screen on a wide phone or a tall
// tablet); the canvas's own rectangle is the whole window, so anchors reach its corners.
// Coordinates are window pixels, origin top-left, y down; an anchor or pivot of (0, 0) is the
// top-left corner of its rectangle, and a positive offset moves right and down.
#pragma once

#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace dh::engine {
class World;
class Object;
struct UiElement;
struct UiRect;
}  // namespace dh::engine

namespace dh::frontend {

inline constexpr float kCanvasWidth = 1280.0f, kCanvasHeight = 720.0f;

struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

enum class UiKind { Panel, Image, Text, Button, Toggle, Slider };

struct UiNode {
  engine::Object* object = nullptr;
  engine::UiElement* element = nullptr;
  UiKind kind = UiKind::Panel;
  UiBox box;
  // A subtitle line: a text with a backing box, or any text at or below an object with the
  // Subtitle role.
  bool subtitle = false;
  // A text at or below an object with the Prompt role: what E does, said by the front end.
  bool prompt = false;
  bool interactive() const {
    return kind == UiKind::Button || kind == UiKind::Toggle || kind == UiKind::Slider;
  }
};

// The reference-canvas scale for a window: window pixels per reference pixel. Sideways the
// 1280×720 canvas fits the window; held upright its 720 goes across.
float canvasScale(float widthPx, float heightPx);

// How opaque the backing behind a speaker's name is: dark enough that the name keeps a
// contrast of 4.5:1 over the brightest scene.
inline constexpr float kSubtitleNameBacking = 0.9f;
// The contrast ratio of two colours as the screen shows them (sRGB values 0..1), 1 to 21.
float contrastRatio(Vec3 a, Vec3 b);

// Places `rect` inside `parent` at `scale` window pixels per reference pixel.
UiBox place(const engine::UiRect& rect, const UiBox& parent, float scale);

class UiLayout {
 public:
  // Every UI element on an object active in the hierarchy, parents before children, in scene
  // order (which is also the drawing order: later ones are on top).
  static UiLayout build(const engine::World& world, float widthPx, float heightPx);

  float scale() const { return scale_; }
  const UiBox& screen() const { return screen_; }
  const std::vector<UiNode>& nodes() const { return nodes_; }

  // The topmost button, toggle or slider under `p`, or nullptr.
  const UiNode* controlAt(Vec2 p) const;
  // Whether any button, toggle or slider is showing: a menu wants a free cursor.
  bool anyControl() const;

 private:
  float scale_ = 1.0f;
  UiBox screen_;
  std::vector<UiNode> nodes_;
};

}  // namespace dh::frontend
