#include "settings/Graphics.h"

#include <cmath>
#include <cstdio>

namespace dh {

namespace {

// Binds a handler of `self` so that a control outliving the script calls nothing.
template <class S, class Arg>
auto guarded(S* self, const std::shared_ptr<bool>& alive, void (S::*handler)(Arg)) {
  return [self, handler, token = std::weak_ptr<bool>(alive)](Arg value) {
    if (!token.expired()) (self->*handler)(value);
  };
}

void setText(const Ref<TextLabel>& label, float value) {
  if (label) label->setText(formatWhole(value));
}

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
  if (_Toggle2) _Toggle2->addListener(guarded(this, alive_, &IntensityValue::MotionBlurOnOff));
  if (_Toggle) _Toggle->addListener(guarded(this, alive_, &IntensityValue::AmbientOccOnOff));
  if (_Slider) _Slider->addListener(guarded(this, alive_, &IntensityValue::ExposureChanged));
  if (_Slider2) _Slider2->addListener(guarded(this, alive_, &IntensityValue::SensitivityChanged));
}

void IntensityValue::MotionBlurOnOff(bool on) {
  if (PPV) PPV->setMotionBlur(on);
}

void IntensityValue::AmbientOccOnOff(bool on) {
  if (PPV) PPV->setAmbientOcclusion(on);
}

// The label shows the slider's own value, not the exposure it gives.
void IntensityValue::ExposureChanged(float value) {
  if (PPV) PPV->setPostExposure(value / kExposurePerStop);
  setText(Text, value);
}

void IntensityValue::SensitivityChanged(float value) {
  flags().IntensityValue.MouseSens = value / kSensitivityPerFactor;
  setText(Text2, value);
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

void Settings::start() {
  if (_Toggle) _Toggle->addListener(guarded(this, alive_, &Settings::AmbientOccOnOff));
}

void Settings::AmbientOccOnOff(bool value) {
  if (PPV) PPV->setAmbientOcclusion(value);
}

}  // namespace dh
