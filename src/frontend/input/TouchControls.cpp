/*
 * Gives each finger a role when it lands and keeps that role until it lifts, so later moves are
 * read by role and not by where the finger has got to. Held keys are worked out from the roles on
 * demand, while look motion piles up until takeLook drains it. Until layout runs there are no
 * buttons and the stick cannot deflect.
 */
#include "frontend/input/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace dh::frontend {

namespace {
// Reference-canvas measurements, from the nearest screen corner.
constexpr float kStickInset = 210.0f, kStickRadius = 120.0f, kKnobRadius = 52.0f;
constexpr float kButtonRadius = 62.0f, kPauseRadius = 40.0f;
}  // namespace

void TouchControls::layout(float widthPx, float heightPx) {
  width_ = widthPx;
  height_ = heightPx;
  scale_ = canvasScale(widthPx, heightPx);
  const float s = scale_;
  stickCenter_ = {kStickInset * s, heightPx - kStickInset * s};
  stickRadius_ = kStickRadius * s;
  const float right = widthPx, bottom = heightPx;
  buttons_ = {
      {Role::ButtonSpace,
       Key::Space,
       "Next",
       {right - 130 * s, bottom - 130 * s},
       kButtonRadius * s},
      {Role::ButtonE, Key::E, "E", {right - 290 * s, bottom - 110 * s}, kButtonRadius * s},
      {Role::ButtonSprint,
       Key::LeftShift,
       "Run",
       {right - 150 * s, bottom - 290 * s},
       kButtonRadius * s},
      {Role::ButtonPause, Key::Escape, "II", {right - 70 * s, 70 * s}, kPauseRadius * s},
  };
}

bool TouchControls::fingerDown(long id, Vec2 p) {
  for (const auto& b : buttons_) {
    // The touch area is 15% wider than the drawn button: a radius of 62 answers out to 71.3. Where
    // two overlap, the earlier in the list wins.
    if (glm::length(p - b.center) <= b.radius * 1.15f) {
      fingers_[id] = {b.role, p};
      return true;
    }
  }
  // The left half belongs to the stick wherever the thumb lands, so it need not aim for it.
  const bool stickTaken = std::any_of(fingers_.begin(), fingers_.end(),
                                      [](const auto& f) { return f.second.role == Role::Stick; });
  // One finger at a time owns the stick; a second one on the left half falls through to looking.
  if (p.x < width_ * 0.5f && !stickTaken) {
    fingers_[id] = {Role::Stick, p};
    updateStick(p);
    return true;
  }
  fingers_[id] = {Role::Look, p};
  return true;
}

void TouchControls::fingerMove(long id, Vec2 p) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  if (it->second.role == Role::Stick) updateStick(p);
  // Summed, since several moves can arrive between two takeLook calls.
  if (it->second.role == Role::Look) lookPixels_ += p - it->second.last;
  it->second.last = p;
}

void TouchControls::fingerUp(long id) {
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  if (it->second.role == Role::Stick) stick_ = {0, 0};
  fingers_.erase(it);
}

void TouchControls::cancelAll() {
  fingers_.clear();
  stick_ = {0, 0};
  lookPixels_ = {0, 0};
}

void TouchControls::updateStick(Vec2 p) {
  if (stickRadius_ <= 0) return;
  Vec2 d = (p - stickCenter_) / stickRadius_;
  const float len = glm::length(d);
  // Past the rim only the direction counts: (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
  if (len > 1.0f) d /= len;
  stick_ = {d.x, -d.y};  // screen y runs down; the stick's up is forward
}

// A finger that slides off its button still holds the key, as its role does not change.
bool TouchControls::held(Key k) const {
  for (const auto& [id, f] : fingers_)
    for (const auto& b : buttons_)
      if (b.role == f.role && b.key == k) return true;
  return false;
}

Vec2 TouchControls::takeLook(float unscaledDelta) {
  const Vec2 px = lookPixels_;
  // Cleared before the check below, so motion from a frame without a positive delta is dropped,
  // not carried into the next.
  lookPixels_ = {0, 0};
  if (unscaledDelta <= 0 || scale_ <= 0) return {0, 0};
  // At scale 1, 20 pixels in 0.02 s is 1000 per second, or 0.5 of full deflection.
  Vec2 rate = px / scale_ / unscaledDelta / kTouchLookFullScale;
  rate.y = -rate.y;
  return glm::clamp(rate, Vec2(-1.0f), Vec2(1.0f));
}

std::vector<TouchWidget> TouchControls::widgets() const {
  std::vector<TouchWidget> w;
  w.push_back({TouchWidget::Shape::Stick, stickCenter_, stickRadius_, "", false});
  // Flips y back to screen direction, undoing updateStick.
  const Vec2 knob = stickCenter_ + Vec2(stick_.x, -stick_.y) * stickRadius_;
  w.push_back({TouchWidget::Shape::Knob, knob, kKnobRadius * scale_, "", stick_ != Vec2(0, 0)});
  for (const auto& b : buttons_) {
    const bool down = std::any_of(fingers_.begin(), fingers_.end(),
                                  [&](const auto& f) { return f.second.role == b.role; });
    w.push_back({TouchWidget::Shape::Button, b.center, b.radius, b.label, down});
  }
  return w;
}

}  // namespace dh::frontend
