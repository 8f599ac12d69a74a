/*
 * Ties sliders and toggles to player settings through two name tables; a control whose setting
 * name is in neither is left alone. Input moves a bound control quietly, and the next sync finds
 * the move by comparing the control with the value stored on the last pass. It then writes the
 * setting back into the control, so the setting has the final word.
 */
#include "frontend/ui/SettingControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Builtins.h"
#include "engine/Object.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

const NumberSetting kNumbers[] = {
    {"brightness", &FrontendSettings::brightness, kMinBrightness, kMaxBrightness},
    {"lookSensitivity", &FrontendSettings::lookSensitivity, kMinLookSensitivity,
     kMaxLookSensitivity},
};

struct FlagSetting {
  const char* name;
  bool FrontendSettings::*value;
};
const FlagSetting kFlags[] = {
    {"motionBlur", &FrontendSettings::motionBlur},
    {"ambientOcclusion", &FrontendSettings::ambientOcclusion},
};

// Compares owners, not pointers, so it still works once a lifetime has expired; a new control at a
// freed one's address is not taken for the old one.
bool sameLife(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

const NumberSetting* numberSetting(const std::string& name) {
  for (const auto& n : kNumbers)
    if (name == n.name) return &n;
  return nullptr;
}

bool FrontendSettings::*flagSetting(const std::string& name) {
  for (const auto& f : kFlags)
    if (name == f.name) return f.value;
  return nullptr;
}

// Brightness counts in powers of two: 0 reads 100%, 1 reads 200% and -1 reads 50%.
std::string settingText(float FrontendSettings::*value, float x) {
  char text[32];
  if (value == &FrontendSettings::fieldOfView)
    std::snprintf(text, sizeof text, "%d\u00b0", static_cast<int>(std::lround(x)));
  else if (value == &FrontendSettings::brightness)  // stops, shown as a light level
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(std::exp2(x) * 100)));
  else
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(x * 100)));
  return text;
}

void moveSlider(SliderComponent& s, float v) {
  if (v == s.value()) return;
  if (numberSetting(s.setting))
    s.setValueQuietly(v);
  else
    s.setValue(v);
}

void flipToggle(ToggleComponent& t) {
  if (flagSetting(t.setting))
    t.setValueQuietly(!t.value());
  else
    t.setValue(!t.value());
}

bool SettingControls::sync(const UiLayout& layout, FrontendSettings& settings) {
  bool changed = false;
  std::map<const void*, Seen> now;
  for (const UiNode& n : layout.nodes()) {
    const std::weak_ptr<Lifetime> life = n.object->life();
    auto it = seen_.find(n.element);
    const bool known = it != seen_.end() && sameLife(it->second.life, life);
    if (n.kind == UiKind::Slider) {
      auto& s = *static_cast<SliderComponent*>(n.element);
      const NumberSetting* def = numberSetting(s.setting);
      if (!def) continue;
      const float range = s.maxValue - s.minValue;
      // A zero range would divide by zero below; a reversed one works, as its sign cancels in t.
      if (range == 0) continue;
      float& x = settings.*def->value;
      if (known && s.value() != it->second.value) {
        // Whole percent, as the options screen keeps them.
        const float t = (s.value() - s.minValue) / range;
        // With a range of 0.5 to 2, a slider at a quarter gives 0.875, kept as 0.88, and the
        // write-back below shifts the slider to match.
        const float v = std::round((def->lo + t * (def->hi - def->lo)) * 100) / 100;
        if (v != x) changed = true;
        x = std::clamp(v, def->lo, def->hi);
      }
      s.setValueQuietly(s.minValue + (x - def->lo) / (def->hi - def->lo) * range);
      // Read back from the slider, so whatever it made of the value is not taken for a move next
      // time.
      now[n.element] = {life, s.value()};
    } else if (n.kind == UiKind::Toggle) {
      auto& t = *static_cast<ToggleComponent*>(n.element);
      bool FrontendSettings::*flag = flagSetting(t.setting);
      if (!flag) continue;
      const float v = t.value() ? 1.0f : 0.0f;
      if (known && v != it->second.value) {
        settings.*flag = t.value();
        changed = true;
      }
      t.setValueQuietly(settings.*flag);
      now[n.element] = {life, settings.*flag ? 1.0f : 0.0f};
    }
  }
  // Controls not met in this pass drop out, so one that returns is first put at its setting again.
  seen_ = std::move(now);
  return changed;
}

}  // namespace dh::frontend
