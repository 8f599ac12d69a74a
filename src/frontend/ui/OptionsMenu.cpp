#include "frontend/ui/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dh::frontend {

namespace {
constexpr float kPanelW = 720, kPanelH = 648, kRowH = 48, kTop = 80, kSide = 40;
constexpr float kTrackW = 300;
}  // namespace

const std::vector<OptionsMenu::Def>& OptionsMenu::defs() {
  using S = FrontendSettings;
  static const std::vector<Def> d = {
      {"Master volume", RowKind::Slider, &S::masterVolume, nullptr, 0, 1},
      {"Music volume", RowKind::Slider, &S::musicVolume, nullptr, 0, 1},
      {"Effects volume", RowKind::Slider, &S::effectsVolume, nullptr, 0, 1},
      {"Field of view", RowKind::Slider, &S::fieldOfView, nullptr, kMinFieldOfView,
       kMaxFieldOfView},
      {"Render scale", RowKind::Slider, &S::renderScale, nullptr, kMinRenderScale, kMaxRenderScale},
      {"Subtitle size", RowKind::Slider, &S::subtitleScale, nullptr, kMinSubtitleScale,
       kMaxSubtitleScale},
      {"Subtitle backing", RowKind::Toggle, nullptr, &S::subtitleBox, 0, 1},
      {"Invert look", RowKind::Toggle, nullptr, &S::invertLook, 0, 1},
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
  opener_ = {16 * s, 16 * s, 150 * s, 44 * s};
}

void OptionsMenu::setOpen(bool open) {
  open_ = open;
  grabs_.clear();
}

UiBox OptionsMenu::rowBox(size_t i) const {
  const float s = scale_;
  return {panel_.x + kSide * s, panel_.y + (kTop + kRowH * static_cast<float>(i)) * s,
          panel_.w - 2 * kSide * s, kRowH * s};
}

UiBox OptionsMenu::controlBox(size_t i) const {
  const UiBox r = rowBox(i);
  const float s = scale_;
  switch (defs()[i].kind) {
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
  const auto& d = defs();
  for (size_t i = 0; i < d.size(); ++i) {
    RowView v;
    v.label = d[i].label;
    v.kind = d[i].kind;
    v.box = rowBox(i);
    v.control = controlBox(i);
    char text[32] = "";
    if (d[i].kind == RowKind::Slider) {
      const float x = settings_.*d[i].number;
      v.fraction = (x - d[i].lo) / (d[i].hi - d[i].lo);
      if (d[i].number == &FrontendSettings::fieldOfView)
        std::snprintf(text, sizeof text, "%d\u00b0", static_cast<int>(std::lround(x)));
      else
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(x * 100)));
    } else if (d[i].kind == RowKind::Toggle) {
      v.on = settings_.*d[i].flag;
      std::snprintf(text, sizeof text, "%s", v.on ? "on" : "off");
    }
    v.value = text;
    out.push_back(v);
  }
  return out;
}

void OptionsMenu::setFraction(size_t row, float x) {
  const Def& d = defs()[row];
  const UiBox c = controlBox(row);
  const float t = std::clamp((x - c.x) / std::max(c.w, 1.0f), 0.0f, 1.0f);
  float v = d.lo + t * (d.hi - d.lo);
  // Whole degrees and whole percent: nobody wants a volume of 73.4127%.
  v = d.number == &FrontendSettings::fieldOfView ? std::round(v) : std::round(v * 100) / 100;
  if (settings_.*d.number != v) {
    settings_.*d.number = v;
    changed_ = true;
  }
}

bool OptionsMenu::pointerDown(long id, Vec2 p) {
  if (!open_) {
    if (openerShown() && opener_.contains(p)) {
      openerGrabs_[id] = true;
      return true;
    }
    return false;
  }
  const auto& d = defs();
  for (size_t i = 0; i < d.size(); ++i) {
    if (!rowBox(i).contains(p)) continue;
    grabs_[id] = i;
    if (d[i].kind == RowKind::Slider) setFraction(i, p.x);
    break;
  }
  return true;
}

void OptionsMenu::pointerMove(long id, Vec2 p) {
  auto it = grabs_.find(id);
  if (it != grabs_.end() && defs()[it->second].kind == RowKind::Slider)
    setFraction(it->second, p.x);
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
  const Def& d = defs()[row];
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
