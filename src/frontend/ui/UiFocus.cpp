#include "frontend/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Builtins.h"
#include "engine/Object.h"
#include "frontend/ui/SettingControls.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

// How far apart two spans lie, zero when they overlap.
float gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

}  // namespace

const UiNode* nearestInDirection(const UiLayout& layout, const UiBox& from, NavDir d) {
  if (d == NavDir::None) return nullptr;
  const bool horizontal = d == NavDir::Left || d == NavDir::Right;
  const float sign = (d == NavDir::Right || d == NavDir::Down) ? 1.0f : -1.0f;
  const Vec2 c = from.center();
  const UiNode* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  bool bestInLine = false;
  for (const UiNode& n : layout.nodes()) {
    if (!n.interactive()) continue;
    const Vec2 o = n.box.center();
    const float along = sign * (horizontal ? o.x - c.x : o.y - c.y);
    // Half a pixel keeps the control itself, and ones stacked right on it, out of the running.
    if (along <= 0.5f) continue;
    // A control in line with this one (sharing some of its row, or column) beats any off to
    // the side, however near: the player pressed right to go along the row, not to drop to
    // the next one.
    const float across = horizontal ? gap(from.y, from.y + from.h, n.box.y, n.box.y + n.box.h)
                                    : gap(from.x, from.x + from.w, n.box.x, n.box.x + n.box.w);
    const bool inLine = across == 0.0f;
    const float offCentre = std::abs(horizontal ? o.y - c.y : o.x - c.x);
    const float score = along + 3.0f * across + 0.25f * offCentre;
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      bestScore = score;
      bestInLine = inLine;
      best = &n;
    }
  }
  return best;
}

void UiFocus::setLayout(const UiLayout* layout) {
  layout_ = layout;
  if (element_ && !focusedNode()) clear();
}

const UiNode* UiFocus::focusedNode() const {
  // The lifetime goes first: a freed control's address may already belong to a new one.
  if (!element_ || life_.expired() || !layout_) return nullptr;
  for (const UiNode& n : layout_->nodes())
    if (n.element == element_) return &n;
  return nullptr;
}

const UiElement* UiFocus::focused() const {
  const UiNode* n = focusedNode();
  return n ? n->element : nullptr;
}

void UiFocus::clear() {
  element_ = nullptr;
  life_.reset();
}

void UiFocus::focus(const UiNode& n) {
  element_ = n.element;
  life_ = n.object->life();
}

const UiNode* UiFocus::first() const {
  // Reading order: the top row first, then from the left; a screen's buttons (Resume on the
  // pause screen) come before its sliders and toggles, which sit beside them as settings.
  const bool anyButton = std::any_of(layout_->nodes().begin(), layout_->nodes().end(),
                                     [](const UiNode& n) { return n.kind == UiKind::Button; });
  const UiNode* best = nullptr;
  for (const UiNode& n : layout_->nodes()) {
    if (!n.interactive() || (anyButton && n.kind != UiKind::Button)) continue;
    if (!best || n.box.y < best->box.y - 0.5f ||
        (std::abs(n.box.y - best->box.y) <= 0.5f && n.box.x < best->box.x))
      best = &n;
  }
  return best;
}

bool UiFocus::reveal() {
  const UiNode* start = first();
  if (!start) return false;
  focus(*start);
  return true;
}

bool UiFocus::navigate(NavDir d) {
  if (!layout_ || d == NavDir::None) return false;
  const UiNode* cur = focusedNode();
  if (!cur) return reveal();  // the first press only shows where the focus is
  if (cur->kind == UiKind::Slider && (d == NavDir::Left || d == NavDir::Right)) {
    auto* s = static_cast<SliderComponent*>(cur->element);
    const float lo = std::min(s->minValue, s->maxValue), hi = std::max(s->minValue, s->maxValue);
    const float step = (s->maxValue - s->minValue) * kSliderStep * (d == NavDir::Right ? 1 : -1);
    const float v = std::clamp(s->value() + step, lo, hi);
    moveSlider(*s, v);
    return true;
  }
  // At the edge of the screen the focus stays put; the press is still the menu's.
  if (const UiNode* next = nearestInDirection(*layout_, cur->box, d)) focus(*next);
  return true;
}

bool UiFocus::activate() {
  if (!layout_) return false;
  const UiNode* cur = focusedNode();
  // A before any direction: on a screen of controls it shows the focus rather than slipping
  // through to the game as "any key".
  if (!cur) return reveal();
  if (cur->kind == UiKind::Button) {
    static_cast<Button*>(cur->element)->click();
  } else if (cur->kind == UiKind::Toggle) {
    flipToggle(*static_cast<ToggleComponent*>(cur->element));
  }
  return true;
}

NavDir NavRepeat::hold(NavDir d) {
  if (d == held_) return NavDir::None;
  held_ = d;
  wait_ = kFirstDelay;
  return d;
}

int NavRepeat::tick(float dt) {
  if (held_ == NavDir::None) return 0;
  wait_ -= dt;
  int steps = 0;
  // A long frame gives at most a couple of steps rather than a sudden run down the menu.
  while (wait_ <= 0.0f && steps < 2) {
    ++steps;
    wait_ += kInterval;
  }
  if (wait_ <= 0.0f) wait_ = kInterval;
  return steps;
}

NavDir stickDirection(Vec2 v, float threshold) {
  if (std::max(std::abs(v.x), std::abs(v.y)) < threshold) return NavDir::None;
  if (std::abs(v.x) >= std::abs(v.y)) return v.x > 0 ? NavDir::Right : NavDir::Left;
  return v.y > 0 ? NavDir::Down : NavDir::Up;  // the stick reports y down, like the screen
}

}  // namespace dh::frontend
