#include "settings/FrameRate.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/Wired.h"

namespace dh {

std::int32_t frameRateOf(float unscaledFrameSeconds) {
  const float rate = 1.0f / unscaledFrameSeconds;
  // Casting an out-of-range float is undefined; give what the hardware's truncation gives for
  // infinity instead.
  constexpr float kLimit = 2147483648.0f;  // 2^31, exact in single precision
  if (!std::isfinite(rate) || rate >= kLimit || rate < -kLimit)
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rate);
}

void FPSSHow::describe(Wiring& w) {
  w.field("_fpsText", _fpsText);
  w.field("_hudRefreshRate", _hudRefreshRate);
  w.field("_timer", _timer);
}

// Strictly later than the timer, so the first frame (timer 0) always refreshes. Time is kept in
// single precision, like the timer itself.
void FPSSHow::update() {
  const Clock& clock = game().clock();
  if (!(static_cast<float>(clock.unscaledTime) > _timer)) return;
  const std::int32_t rate = frameRateOf(clock.unscaledDeltaTime);
  setText(_fpsText, "FPS: " + std::to_string(rate));
  _timer = static_cast<float>(clock.unscaledTime) + _hudRefreshRate;
}

}  // namespace dh
