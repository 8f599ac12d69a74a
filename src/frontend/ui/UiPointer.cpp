#include "frontend/ui/UiPointer.h"

#include <algorithm>

#include "engine/Builtins.h"
#include "frontend/ui/SettingControls.h"

namespace dh::frontend {

using namespace dh::engine;

bool UiPointer::Grab::alive() const { return !life.expired() && object->activeInHierarchy(); }

bool UiPointer::down(long id, Vec2 p) {
  if (id == kMouse) mouse_ = p;
  const UiNode* n = layout_ ? layout_->controlAt(p) : nullptr;
  if (!n) return false;
  Grab g{n->element, n->object, n->kind, n->box, n->object->life()};
  if (g.kind == UiKind::Slider) drag(g, p);
  grabs_[id] = g;
  return true;
}

void UiPointer::move(long id, Vec2 p) {
  if (id == kMouse) mouse_ = p;
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return;
  if (!it->second.alive()) {
    grabs_.erase(it);
    return;
  }
  if (it->second.kind == UiKind::Slider) drag(it->second, p);
}

bool UiPointer::up(long id, Vec2 p) {
  if (id == kMouse) mouse_ = p;
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return false;
  Grab g = it->second;
  grabs_.erase(it);
  // The control may have gone or been hidden while the press was held: the release is still the
  // control's, so it does not turn into a key, but it does nothing.
  if (!g.alive()) return true;
  // Releasing outside the control is how a player changes his mind about a click.
  if (!g.box.contains(p)) return true;
  if (g.kind == UiKind::Button) {
    static_cast<Button*>(g.element)->click();
  } else if (g.kind == UiKind::Toggle) {
    flipToggle(*static_cast<ToggleComponent*>(g.element));
  } else if (g.kind == UiKind::Slider) {
    drag(g, p);
  }
  return true;
}

void UiPointer::drag(Grab& g, Vec2 p) {
  if (!g.alive() || g.box.w <= 0) return;
  auto* s = static_cast<SliderComponent*>(g.element);
  const float t = std::clamp((p.x - g.box.x) / g.box.w, 0.0f, 1.0f);
  const float v = s->minValue + t * (s->maxValue - s->minValue);
  moveSlider(*s, v);
}

const UiElement* UiPointer::hovered() const {
  const UiNode* n = layout_ ? layout_->controlAt(mouse_) : nullptr;
  return n ? n->element : nullptr;
}

bool UiPointer::pressed(const UiElement* e) const {
  return std::any_of(grabs_.begin(), grabs_.end(),
                     [&](const auto& g) { return g.second.element == e && g.second.alive(); });
}

}  // namespace dh::frontend
