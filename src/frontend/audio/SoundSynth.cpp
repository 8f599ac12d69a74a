/*
 * Makes and shapes sounds as float buffers at the caller's sample rate. A buffer starts as silence
 * or noise, addEvent sums events into it, and whole-buffer steps then scale or bend it in place.
 * Resonator carries its last two outputs between calls, so samples must go in one by one, in time
 * order.
 */
#include "frontend/audio/SoundSynth.h"

#include <algorithm>

namespace dh::frontend::synth {

Resonator::Resonator(double hz, double decay, int rate) {
  // The shrink per sample that makes the ring fall by e in `decay` seconds, so `decay` must be
  // above zero.
  const double r = std::exp(-1.0 / (decay * rate));
  const double w = kTwoPi * hz / rate;
  a1_ = 2.0 * r * std::cos(w);
  a2_ = -r * r;
  // Keeps the ring's level roughly independent of how long it rings.
  gain_ = (1.0 - r) * 2.0;
}

float Resonator::process(float x) {
  const double y = gain_ * x + a1_ * y1_ + a2_ * y2_;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

float window(double t, double length, double fade) {
  if (t < 0 || t > length) return 0.0f;
  if (fade <= 0) return 1.0f;
  const double edge = std::min(t, length - t);
  if (edge >= fade) return 1.0f;
  return static_cast<float>(0.5 - 0.5 * std::cos(kPi * edge / fade));
}

Buffer silence(double seconds, int rate) {
  // Adding 0.5 rounds to the nearest sample: 0.5 s at 11025 is 5512.5, giving 5513.
  return Buffer(static_cast<size_t>(seconds * rate + 0.5), 0.0f);
}

void addEvent(Buffer& b, int rate, double start, double length,
              const std::function<float(double)>& event, bool wrap) {
  if (b.empty()) return;
  const long first = static_cast<long>(start * rate);
  const long count = static_cast<long>(length * rate);
  const long size = static_cast<long>(b.size());
  for (long i = 0; i < count; ++i) {
    long at = first + i;
    if (wrap) {
      at %= size;
      // The remainder keeps its sign: -3 in a buffer of 100 becomes 97.
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    b[static_cast<size_t>(at)] += event(static_cast<double>(i) / rate);
  }
}

Buffer loopingNoise(size_t samples, double cutoffHz, int rate, Rng& rng) {
  Buffer white(samples);
  for (auto& s : white) s = rng.bipolar();
  // Two passes of a two-stage filter: the first only settles the state so that the start of
  // the second pass continues from the end of the buffer.
  LowPass a(cutoffHz, rate), b(cutoffHz, rate);
  Buffer out(samples);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < samples; ++i) out[i] = b.process(a.process(white[i]));
  return out;
}

void gain(Buffer& b, float g) {
  for (auto& s : b) s *= g;
}

void saturate(Buffer& b, float drive) {
  // Dividing by tanh(drive) keeps full scale at 1; `drive` must not be zero.
  for (auto& s : b) s = std::tanh(s * drive) / std::tanh(drive);
}

void normalize(Buffer& b, float peak) {
  float most = 0.0f;
  for (float s : b) most = std::max(most, std::abs(s));
  // A silent buffer is left alone, which avoids dividing by zero.
  if (most > 0.0f) gain(b, peak / most);
}

}  // namespace dh::frontend::synth
