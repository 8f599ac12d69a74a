#include "frontend/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/Builtins.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

UiKind kindOf(const UiElement& e) {
  if (dynamic_cast<const Text*>(&e)) return UiKind::Text;
  if (dynamic_cast<const Button*>(&e)) return UiKind::Button;
  if (dynamic_cast<const ToggleComponent*>(&e)) return UiKind::Toggle;
  if (dynamic_cast<const SliderComponent*>(&e)) return UiKind::Slider;
  if (dynamic_cast<const Image*>(&e)) return UiKind::Image;
  return UiKind::Panel;
}

struct Walker {
  float scale;
  std::vector<UiNode>& out;

  void visit(Object& o, const UiBox& parentBox, bool underSubtitle, bool underPrompt = false) {
    if (!o.activeSelf()) return;
    // The on-screen controls are drawn by the touch layer; what the scene keeps under their
    // object only marks where they belong and when they show.
    if (o.component<TouchControlsRole>()) return;
    const bool subtitleGroup = underSubtitle || o.component<SubtitleRole>();
    const bool promptGroup = underPrompt || o.component<PromptRole>();
    UiBox own = parentBox;
    bool placed = false;
    for (const auto& c : o.components()) {
      auto* e = dynamic_cast<UiElement*>(c.get());
      if (!e) continue;
      UiNode n;
      n.object = &o;
      n.element = e;
      n.kind = kindOf(*e);
      n.box = place(e->rect, parentBox, scale);
      if (n.kind == UiKind::Text) {
        n.prompt = promptGroup;
        n.subtitle = !promptGroup && (subtitleGroup || static_cast<const Text*>(e)->box);
      }
      // The first element's rectangle is the object's: its children are laid out inside it.
      if (!placed) own = n.box;
      placed = true;
      out.push_back(n);
    }
    for (Object* child : o.children()) visit(*child, own, subtitleGroup, promptGroup);
  }
};

}  // namespace

float canvasScale(float widthPx, float heightPx) {
  // A phone held upright: the canvas's short side goes across the screen, so text keeps the
  // size it has held sideways rather than shrinking to fit 1280 across; what is wider than the
  // screen is narrowed to it (see place) and wraps.
  if (heightPx > widthPx) return std::max(1e-3f, widthPx / kCanvasHeight);
  return std::max(1e-3f, std::min(widthPx / kCanvasWidth, heightPx / kCanvasHeight));
}

float contrastRatio(Vec3 a, Vec3 b) {
  auto lum = [](Vec3 c) {
    auto lin = [](float v) {
      return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  const float la = lum(glm::clamp(a, Vec3(0), Vec3(1))), lb = lum(glm::clamp(b, Vec3(0), Vec3(1)));
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

UiBox place(const UiRect& rect, const UiBox& parent, float scale) {
  if (rect.stretch) return parent;
  const float w = std::min(rect.size.x * scale, parent.w), h = rect.size.y * scale;
  const float ax = parent.x + rect.anchor.x * parent.w + rect.offset.x * scale;
  const float ay = parent.y + rect.anchor.y * parent.h + rect.offset.y * scale;
  // Kept across inside the parent: held upright, a control offset for a wide screen would
  // otherwise leave it.
  const float x = std::clamp(ax - rect.pivot.x * w, parent.x, parent.x + parent.w - w);
  return {x, ay - rect.pivot.y * h, w, h};
}

UiLayout UiLayout::build(const World& world, float widthPx, float heightPx) {
  UiLayout l;
  l.scale_ = canvasScale(widthPx, heightPx);
  l.screen_ = {0, 0, widthPx, heightPx};
  Walker walk{l.scale_, l.nodes_};
  // A root is visited only if active, and `visit` stops at inactive objects, so everything
  // reached is active in the hierarchy.
  for (Object* root : world.roots()) walk.visit(*root, l.screen_, false);
  return l;
}

const UiNode* UiLayout::controlAt(Vec2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
    if (it->interactive() && it->box.contains(p)) return &*it;
  return nullptr;
}

bool UiLayout::anyControl() const {
  return std::any_of(nodes_.begin(), nodes_.end(), [](const UiNode& n) { return n.interactive(); });
}

}  // namespace dh::frontend
