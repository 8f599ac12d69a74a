#include "frontend/ui/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dh::frontend {

namespace {
constexpr float kPanelW = 720, kPanelH = 760, kRowH = 48, kTop = 80, kSide = 40;
// The brightness screen's rows sit under its symbol and the line that says what to do.
constexpr float kBrightnessTop = 400;
constexpr float kTrackW = 300;
}  // namespace

const std::vector<OptionsMenu::Def>& OptionsMenu::defs() {
  using S = FrontendSettings;
  static const std::vector<Def> d = {
      {"Brightness", RowKind::Slider, &S::brightness, nullptr, kMinBrightness, kMaxBrightness},
      {"Master volume", RowKind::Slider, &S::masterVolume, nullptr, 0, 1},
      {"Music volume", RowKind::Slider, &S::musicVolume, nullptr, 0, 1},
      {"Effects volume", RowKind::Slider, &S::effectsVolume, nullptr, 0, 1},
      {"Field of view", RowKind::Slider, &S::fieldOfView, nullptr, kMinFieldOfView,
       kMaxFieldOfView},
      {"Render scale", RowKind::Slider, &S::renderScale, nullptr, kMinRenderScale, kMaxRenderScale},
      {"Subtitle size", RowKind::Slider, &S::subtitleScale, nullptr, kMinSubtitleScale,
       kMaxSubtitleScale},
      {"Subtitle backing", RowKind::Toggle, nullptr, &S::subtitleBox, 0, 1},
      {"Look sensitivity", RowKind::Slider, &S::lookSensitivity, nullptr, kMinLookSensitivity,
       kMaxLookSensitivity},
      {"Invert look", RowKind::Toggle, nullptr, &S::invertLook, 0, 1},
      {"Objective line", RowKind::Toggle, nullptr, &S::showObjective, 0, 1},
      {"Fullscreen", RowKind::Toggle, nullptr, &S::fullscreen, 0, 1},
      {"Vertical sync", RowKind::Toggle, nullptr, &S::vsync, 0, 1},
      {"Done", RowKind::Button, nullptr, nullptr, 0, 1},
  };
  return d;
}

void OptionsMenu::layout(float w, float h) {
  scale_ = canvasScale(w, h);
  const float s = scale_;
  panel_ = {(w - kPanelW * s) * 0.5f, (h - kPanelH * s) * 0.5f, kPanelW * s, kPanelH * s};
  opener_ = {16 * s, topInset_ + 16 * s, 150 * s, 44 * s};
}

void OptionsMenu::setTopInset(float px) {
  topInset_ = px;
  opener_.y = topInset_ + 16 * scale_;
}

void OptionsMenu::setOpen(bool open) {
  if (!open && open_ && brightnessOnly_ && !settings_.brightnessChosen) {
    settings_.brightnessChosen = true;
    changed_ = true;
  }
  open_ = open;
  if (!open) brightnessOnly_ = false;
  grabs_.clear();
}

void OptionsMenu::openBrightness() {
  setOpen(true);
  brightnessOnly_ = true;
}

std::vector<size_t> OptionsMenu::shown() const {
  const auto& d = defs();
  std::vector<size_t> out;
  for (size_t i = 0; i < d.size(); ++i)
    if (!brightnessOnly_ || d[i].number == &FrontendSettings::brightness ||
        d[i].kind == RowKind::Button)
      out.push_back(i);
  return out;
}

UiBox OptionsMenu::symbol() const {
  const float s = scale_, side = 200 * s;
  return {panel_.x + (panel_.w - side) * 0.5f, panel_.y + 130 * s, side, side};
}

UiBox OptionsMenu::rowBox(size_t pos) const {
  const float s = scale_, top = brightnessOnly_ ? kBrightnessTop : kTop;
  return {panel_.x + kSide * s, panel_.y + (top + kRowH * static_cast<float>(pos)) * s,
          panel_.w - 2 * kSide * s, kRowH * s};
}

UiBox OptionsMenu::controlBox(size_t pos) const {
  const UiBox r = rowBox(pos);
  const float s = scale_;
  switch (defAt(pos).kind) {
    case RowKind::Slider:
      return {r.x + r.w - (kTrackW + 90) * s, r.y + r.h * 0.5f - 12 * s, kTrackW * s, 24 * s};
    case RowKind::Toggle:
      return {r.x + r.w - 90 * s - 30 * s, r.y + r.h * 0.5f - 15 * s, 30 * s, 30 * s};
    case RowKind::Button:
      return {r.x + (r.w - 200 * s) * 0.5f, r.y + 8 * s, 200 * s, r.h - 4 * s};
  }
  return r;
}

std::vector<OptionsMenu::RowView> OptionsMenu::rows() const {
  std::vector<RowView> out;
  const std::vector<size_t> at = shown();
  for (size_t pos = 0; pos < at.size(); ++pos) {
    const Def& d = defs()[at[pos]];
    RowView v;
    v.label = d.label;
    v.kind = d.kind;
    v.box = rowBox(pos);
    v.control = controlBox(pos);
    char text[32] = "";
    if (d.kind == RowKind::Slider) {
      const float x = settings_.*d.number;
      v.fraction = (x - d.lo) / (d.hi - d.lo);
      if (d.number == &FrontendSettings::fieldOfView)
        std::snprintf(text, sizeof text, "%d\u00b0", static_cast<int>(std::lround(x)));
      else if (d.number == &FrontendSettings::brightness)  // stops, shown as a light level
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(std::exp2(x) * 100)));
      else
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(x * 100)));
    } else if (d.kind == RowKind::Toggle) {
      v.on = settings_.*d.flag;
      std::snprintf(text, sizeof text, "%s", v.on ? "on" : "off");
    }
    v.value = text;
    out.push_back(v);
  }
  return out;
}

void OptionsMenu::setFraction(size_t pos, float x) {
  const Def& d = defAt(pos);
  const UiBox c = controlBox(pos);
  const float t = std::clamp((x - c.x) / std::max(c.w, 1.0f), 0.0f, 1.0f);
  setValue(d, d.lo + t * (d.hi - d.lo));
}

void OptionsMenu::setValue(const Def& d, float v) {
  v = std::clamp(v, d.lo, d.hi);
  // Whole degrees and whole percent: nobody wants a volume of 73.4127%.
  v = d.number == &FrontendSettings::fieldOfView ? std::round(v) : std::round(v * 100) / 100;
  if (settings_.*d.number != v) {
    settings_.*d.number = v;
    changed_ = true;
  }
}

void OptionsMenu::nudge(float steps) {
  if (!open_) return;
  const Def& d = defAt(0);
  if (d.kind == RowKind::Slider) setValue(d, settings_.*d.number + steps * (d.hi - d.lo) / 25);
}

bool OptionsMenu::pointerDown(long id, Vec2 p) {
  if (!open_) {
    if (openerShown() && opener_.contains(p)) {
      openerGrabs_[id] = true;
      return true;
    }
    return false;
  }
  const size_t count = shown().size();
  for (size_t pos = 0; pos < count; ++pos) {
    if (!rowBox(pos).contains(p)) continue;
    grabs_[id] = pos;
    if (defAt(pos).kind == RowKind::Slider) setFraction(pos, p.x);
    break;
  }
  return true;
}

void OptionsMenu::pointerMove(long id, Vec2 p) {
  auto it = grabs_.find(id);
  if (it != grabs_.end() && defAt(it->second).kind == RowKind::Slider) setFraction(it->second, p.x);
}

bool OptionsMenu::pointerUp(long id, Vec2 p) {
  if (openerGrabs_.erase(id)) {
    if (opener_.contains(p)) setOpen(true);
    return true;
  }
  if (!open_) return false;
  auto it = grabs_.find(id);
  if (it == grabs_.end()) return true;
  const size_t row = it->second;
  grabs_.erase(it);
  if (!rowBox(row).contains(p)) return true;
  const Def& d = defAt(row);
  if (d.kind == RowKind::Toggle) {
    settings_.*d.flag = !(settings_.*d.flag);
    changed_ = true;
  } else if (d.kind == RowKind::Button) {
    setOpen(false);
  }
  return true;
}

bool OptionsMenu::takeChanged() {
  const bool c = changed_;
  changed_ = false;
  return c;
}

}  // namespace dh::frontend
