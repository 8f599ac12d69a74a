// Small building blocks for the sound bank's recipes: a seeded noise source, resonators, a
// one-pole low-pass, envelopes, and placing events on a buffer (wrapping round for loops).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace dh::frontend::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// xorshift32: the same seed makes the same sounds on every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  uint32_t nextU() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // Uniform in [-1, 1).
  float bipolar() { return static_cast<float>(nextU() >> 8) / 8388608.0f - 1.0f; }
  // Uniform in [0, 1).
  float unit() { return static_cast<float>(nextU() >> 8) / 16777216.0f; }

 private:
  uint32_t s_;
};

// A two-pole resonator: rings at `hz` for about `decay` seconds after an impulse.
class Resonator {
 public:
  Resonator(double hz, double decay, int rate);
  float process(float x);

 private:
  double a1_, a2_, gain_;
  double y1_ = 0, y2_ = 0;
};

class LowPass {
 public:
  LowPass(double hz, int rate) { setCutoff(hz, rate); }
  void setCutoff(double hz, int rate) { a_ = 1.0 - std::exp(-kTwoPi * hz / rate); }
  float process(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
  }

 private:
  double a_ = 1.0, y_ = 0.0;
};

// Rises over `attack` seconds, then falls by e every `decay` seconds.
inline float attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0.0f;
  const double rise = attack > 0 ? 1.0 - std::exp(-t / attack) : 1.0;
  return static_cast<float>(rise * std::exp(-t / decay));
}

// 0 outside [0, length]; a raised-cosine fade of `fade` seconds at each end.
float window(double t, double length, double fade);

Buffer silence(double seconds, int rate);

// Calls `event(t)` for every sample from `start` for `length` seconds, adding what it returns;
// on a looping buffer the event wraps round past the end, so tails cross the seam.
void addEvent(Buffer& b, int rate, double start, double length,
              const std::function<float(double)>& event, bool wrap);

// White noise low-passed in a circle, so the buffer repeats without a seam.
Buffer loopingNoise(size_t samples, double cutoffHz, int rate, Rng& rng);

void gain(Buffer& b, float g);
// Soft saturation that keeps quiet parts linear.
void saturate(Buffer& b, float drive);
// Scales the buffer so its loudest sample reaches `peak`.
void normalize(Buffer& b, float peak);

}  // namespace dh::frontend::synth
