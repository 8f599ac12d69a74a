#include "settings/Graphics.h"

#include <cmath>
#include <cstdio>

#include "core/Wired.h"

namespace dh {

namespace {

void showWhole(const Ref<TextLabel>& label, float value) { setText(label, formatWhole(value)); }

}  // namespace

std::string formatWhole(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  double rounded = std::round(static_cast<double>(value));
  if (rounded == 0.0) rounded = 0.0;  // -0.4 shows as 0, not -0
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", rounded);
  return text;
}

void IntensityValue::describe(Wiring& w) {
  w.field("PPV", PPV);
  w.optional("PPL", PPL);
  w.field("_Slider", _Slider);
  w.field("_Slider2", _Slider2);
  w.field("Text", Text);
  w.field("Text2", Text2);
  w.field("_Toggle", _Toggle);
  w.field("_Toggle2", _Toggle2);
}

// The controls' current positions are not applied here: a setting changes only when its control
// moves, while the look factor is set back to its default at once.
void IntensityValue::start() {
  flags().IntensityValue.MouseSens = 1.0f;
  listen(_Toggle2, &IntensityValue::MotionBlurOnOff);
  listen(_Toggle, &IntensityValue::AmbientOccOnOff);
  listen(_Slider, &IntensityValue::ExposureChanged);
  listen(_Slider2, &IntensityValue::SensitivityChanged);
}

void IntensityValue::MotionBlurOnOff(bool on) { setMotionBlur(PPV, on); }

void IntensityValue::AmbientOccOnOff(bool on) { setAmbientOcclusion(PPV, on); }

// The label shows the slider's own value, not the exposure it gives.
void IntensityValue::ExposureChanged(float value) {
  setPostExposure(PPV, value / kExposurePerStop);
  showWhole(Text, value);
}

void IntensityValue::SensitivityChanged(float value) {
  flags().IntensityValue.MouseSens = value / kSensitivityPerFactor;
  showWhole(Text2, value);
}

void QualityS::describe(Wiring& w) {
  w.op("High", &QualityS::High);
  w.op("Low", &QualityS::Low);
}

void QualityS::High() { game().setQualityLevel(kHighLevel); }

void QualityS::Low() { game().setQualityLevel(kLowLevel); }

void Settings::describe(Wiring& w) {
  w.optional("PPV", PPV);
  w.field("_Toggle", _Toggle);
}

void Settings::start() { listen(_Toggle, &Settings::AmbientOccOnOff); }

void Settings::AmbientOccOnOff(bool value) { setAmbientOcclusion(PPV, value); }

}  // namespace dh
