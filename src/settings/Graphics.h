// The settings panel: motion blur and ambient occlusion switches, the exposure and look
// sensitivity sliders, and the two quality buttons. Nothing here is stored; the look factor
// goes back to 1 whenever a panel starts.
#pragma once

#include <string>

#include "core/Script.h"

namespace dh {

// Whole-number text of a slider value: rounded half away from zero, no decimals, no group
// separators, and never "-0".
std::string formatWhole(float value);

// Scene keys: PPV, PPL, _Slider (exposure), _Slider2 (sensitivity), Text, Text2, _Toggle
// (ambient occlusion), _Toggle2 (motion blur).
class IntensityValue : public Script {
 public:
  // A sensitivity slider at 50 gives the factor 1, the look control's default.
  static constexpr float kSensitivityPerFactor = 50.0f;
  static constexpr float kExposurePerStop = 20.0f;

  void describe(Wiring& w) override;
  void start() override;

  void MotionBlurOnOff(bool on);
  void AmbientOccOnOff(bool on);
  void ExposureChanged(float value);
  void SensitivityChanged(float value);

  Ref<PostProcess> PPV;
  Ref<PostProcess> PPL;  // wired by the scenes but used by no step
  Ref<Slider> _Slider;
  Ref<Slider> _Slider2;
  Ref<TextLabel> Text;
  Ref<TextLabel> Text2;
  Ref<Toggle> _Toggle;
  Ref<Toggle> _Toggle2;
};

// Scene keys: ops High, Low (buttons).
class QualityS : public Script {
 public:
  static constexpr int kLowLevel = 0;
  static constexpr int kHighLevel = 1;

  void describe(Wiring& w) override;
  void High();
  void Low();
};

// Scene keys: PPV, _Toggle. A second ambient-occlusion switch; with no volume wired it does
// nothing.
class Settings : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void AmbientOccOnOff(bool value);

  Ref<PostProcess> PPV;
  Ref<Toggle> _Toggle;
};

}  // namespace dh
