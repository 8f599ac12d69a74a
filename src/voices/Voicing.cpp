/*
 * Turns a reading into finished samples in two stages. The synthesiser delivers 16-bit blocks to a
 * callback, which appends them as floats to the vector that `say` has placed in a global pointer;
 * that pointer is set only during one call, so two calls must not overlap. `process` then runs the
 * effects in a fixed order and sets the level last, since each earlier step changes it.
 */
#include "voices/Voicing.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace dh::voices {

namespace {

std::vector<float>* g_sink = nullptr;  // the synthesiser calls back into a plain function

// The block may be null, which adds nothing; returning 0 tells espeak-ng to carry on. A sample of
// 16384 becomes 0.5.
int collect(short* wav, int n, espeak_EVENT*) {
  if (wav && g_sink)
    for (int i = 0; i < n; ++i) g_sink->push_back(static_cast<float>(wav[i]) / 32768.0f);
  return 0;
}

// A small deterministic noise source (the same clip every build).
struct Noise {
  // The state must not be zero: the shifts and xors would then give zero for ever.
  uint32_t s = 0x9E3779B9u;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<float>(s) / 2147483648.0f - 1.0f;
  }
};

// Playback at `factor` of the speed: pitch and formants go down together below 1.
std::vector<float> resample(const std::vector<float>& in, float factor) {
  if (factor == 1.0f || in.size() < 4) return in;
  // A factor below 1 gives more samples: at 0.84, 22050 become about 26250, so the clip is also
  // longer.
  const size_t n = static_cast<size_t>(static_cast<double>(in.size()) / factor);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) * factor;
    const size_t k = static_cast<size_t>(x);
    const float t = static_cast<float>(x - static_cast<double>(k));
    // Indices are clamped because the four-point curve reaches one sample before and two after;
    // the ends repeat the edge sample.
    auto at = [&](long j) {
      return in[static_cast<size_t>(std::clamp<long>(j, 0, long(in.size()) - 1))];
    };
    const float p0 = at(long(k) - 1), p1 = at(long(k)), p2 = at(long(k) + 1), p3 = at(long(k) + 2);
    // Catmull-Rom between p1 and p2.
    out[i] = 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                     (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
  }
  return out;
}

// A short, damped room: four combs into two all-passes, mixed in at `wet`.
void addRoom(std::vector<float>& x, float wet) {
  if (wet <= 0) return;
  // A third of a second of silence is appended first, so the echoes of the last word have
  // somewhere to ring out.
  const size_t tail = kClipRate / 3;
  x.resize(x.size() + tail, 0.0f);
  const int combLen[4] = {557, 617, 691, 757};
  const int apLen[2] = {113, 173};
  std::vector<float> comb[4], ap[2];
  size_t ci[4] = {}, ai[2] = {};
  float lp[4] = {};
  for (int k = 0; k < 4; ++k) comb[k].assign(combLen[k], 0.0f);
  for (int k = 0; k < 2; ++k) ap[k].assign(apLen[k], 0.0f);
  for (float& s : x) {
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
      // Each slot is read before it is overwritten, which delays the signal by the comb's length.
      // The 0.72 feedback stays below 1, so the echoes die away.
      float& d = comb[k][ci[k]];
      const float y = d;
      lp[k] = y * 0.55f + lp[k] * 0.45f;  // the walls take the highs
      d = s + lp[k] * 0.72f;
      ci[k] = (ci[k] + 1) % comb[k].size();
      sum += y;
    }
    float y = sum * 0.25f;
    for (int k = 0; k < 2; ++k) {
      float& d = ap[k][ai[k]];
      const float b = d;
      d = y + b * 0.5f;
      y = b - y * 0.5f;
      ai[k] = (ai[k] + 1) % ap[k].size();
    }
    s = s + wet * y;
  }
}

// Noise that follows the voice's own envelope, high-passed: air through the words.
void addBreath(std::vector<float>& x, float amount) {
  if (amount <= 0) return;
  Noise noise;
  float env = 0, hp = 0, prev = 0;
  for (float& s : x) {
    // The envelope jumps up with the voice and falls slowly, halving in about 462 samples (21 ms),
    // so the breath fades after a word instead of stopping dead.
    env = std::max(std::abs(s), env * 0.9985f);
    const float n = noise.next();
    hp = 0.92f * (hp + n - prev);
    prev = n;
    s = s * (1.0f - 0.35f * amount) + hp * env * amount * 0.9f;
  }
}

void trim(std::vector<float>& x) {
  const float threshold = 0.01f;
  // Keeps 50 ms (1102 samples) around the sound so soft starts and ends are not clipped. If
  // nothing reaches the threshold, the last 1102 samples remain, or all of a shorter clip.
  const size_t pad = kClipRate / 20;
  size_t a = 0, b = x.size();
  while (a < b && std::abs(x[a]) < threshold) ++a;
  while (b > a && std::abs(x[b - 1]) < threshold) --b;
  a = a > pad ? a - pad : 0;
  b = std::min(x.size(), b + pad);
  x = std::vector<float>(x.begin() + static_cast<long>(a), x.begin() + static_cast<long>(b));
}

}  // namespace

bool Synthesiser::open(std::string* error) {
  const int rate =
      espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
  if (rate <= 0) {
    if (error)
      *error = "the speech synthesiser (espeak-ng) could not start: is espeak-ng-data installed?";
    return false;
  }
  if (rate != kClipRate) {
    if (error)
      *error = "the speech synthesiser speaks at " + std::to_string(rate) + " Hz, not 22050";
    return false;
  }
  espeak_SetSynthCallback(collect);
  open_ = true;
  return true;
}

Synthesiser::~Synthesiser() {
  if (open_) espeak_Terminate();
}

std::vector<float> Synthesiser::say(const Reading& r, std::string* error) {
  std::vector<float> out;
  if (espeak_SetVoiceByName(r.voice.c_str()) != EE_OK) {
    if (error) *error = "the synthesiser has no voice " + r.voice;
    return out;
  }
  espeak_SetParameter(espeakRATE, r.rate, 0);
  espeak_SetParameter(espeakPITCH, r.pitch, 0);
  espeak_SetParameter(espeakRANGE, r.range, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  g_sink = &out;
  const espeak_ERROR e = espeak_Synth(r.ssml.c_str(), r.ssml.size() + 1, 0, POS_CHARACTER, 0,
                                      espeakCHARS_UTF8 | espeakSSML, nullptr, nullptr);
  // Synthesis must be finished before the pointer is cleared, as it refers to a local vector.
  espeak_Synchronize();
  g_sink = nullptr;
  if (e != EE_OK && error) *error = "the synthesiser failed on: " + r.ssml;
  // Partial speech is dropped, so a failure gives an empty result.
  if (e != EE_OK) out.clear();
  return out;
}

std::vector<float> process(std::vector<float> x, const Reading& r) {
  x = resample(x, r.shift);
  if (r.drive > 0) {
    // Dividing by tanh(drive) keeps an input of 1 at 1 while quiet parts rise: at drive 2.2, 0.1
    // becomes about 0.22.
    const float norm = std::tanh(r.drive);
    for (float& s : x) s = std::tanh(s * r.drive) / norm;
  }
  addBreath(x, r.breath);
  trim(x);
  addRoom(x, r.room);
  trim(x);
  // To the reading's loudness, its peaks held under full scale.
  double sum = 0;
  for (float s : x) sum += double(s) * s;
  const double rms = x.empty() ? 0 : std::sqrt(sum / double(x.size()));
  // Silent or empty clips skip this, avoiding a division by zero.
  if (rms > 1e-6) {
    float gain = static_cast<float>(std::pow(10.0, r.loudness / 20.0) / rms);
    float peak = 0;
    for (float s : x) peak = std::max(peak, std::abs(s));
    // The peak limit wins over the loudness: for -20 dB and an RMS of 0.05 the gain would be 2,
    // but a peak of 0.6 caps it near 1.62.
    gain = std::min(gain, 0.97f / std::max(peak, 1e-6f));
    for (float& s : x) s *= gain;
  }
  return x;
}

}  // namespace dh::voices
