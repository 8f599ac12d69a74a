// The frame-rate label: the rate of a single frame, sampled once per refresh interval of real
// time, so it keeps counting while the game is paused.
#pragma once

#include <cstdint>

#include "core/Script.h"

namespace dh {

// 1 / the frame's duration, in single precision, truncated toward zero. A quotient that no
// 32-bit integer holds (a frame of zero duration gives infinity) reads as INT32_MIN.
std::int32_t frameRateOf(float unscaledFrameSeconds);

// Scene keys: _fpsText, _hudRefreshRate (seconds between refreshes), _timer.
class FPSSHow : public Script {
 public:
  void describe(Wiring& w) override;
  void update() override;

  Ref<TextLabel> _fpsText;
  float _hudRefreshRate = 1.0f;
  float _timer = 0.0f;  // unscaled time of the next refresh
};

}  // namespace dh
