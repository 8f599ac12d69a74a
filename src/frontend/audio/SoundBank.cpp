#include "frontend/audio/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "frontend/audio/SoundClips.h"
#include "frontend/audio/SoundSynth.h"

namespace dh::frontend {

using namespace synth;

namespace {

constexpr int kRate = SoundBank::kSampleRate;

float sine(double hz, double t) { return static_cast<float>(std::sin(kTwoPi * hz * t)); }

// A falling sine: the body of a thud. `from`→`to` Hz with an exponential glide of `glide` s.
float thud(double t, double from, double to, double glide, double decay) {
  const double k = std::max(glide, 1e-4);
  // The phase is the integral of the gliding frequency, so the pitch bends without clicks.
  const double phase = to * t + (from - to) * k * (1.0 - std::exp(-t / k));
  return static_cast<float>(std::sin(kTwoPi * phase)) * attackDecay(t, 0.002, decay);
}

// One footfall: a soft heel thump and the scuff of the sole.
void footstep(Buffer& b, double at, float level, double pitch, Rng& rng) {
  LowPass scuffTone(1800 * pitch, kRate), scuffBody(350 * pitch, kRate);
  addEvent(
      b, kRate, at, 0.32,
      [&](double t) {
        const float noise = rng.bipolar();
        const float band = scuffTone.process(noise) - scuffBody.process(noise);
        const float scuff = band * attackDecay(t - 0.012, 0.004, 0.035) * 1.6f;
        return level * (thud(t, 130 * pitch, 55 * pitch, 0.03, 0.06) * 0.9f + scuff);
      },
      true);
}

Buffer footsteps() {
  Rng rng(0xf0075);
  Buffer b = silence(1.0, kRate);
  footstep(b, 0.02, 1.0f, 1.0, rng);
  footstep(b, 0.52, 0.85f, 0.93, rng);
  normalize(b, 0.7f);
  return b;
}

// What a footfall sounds like on one surface: the heel's thud, the sole's scuff (a band of
// noise), a ring of the floor itself (boards, a tile) and grit under the shoe.
struct Underfoot {
  double thudFrom, thudTo, thudDecay;
  float thudLevel;
  double scuffHigh, scuffLow, scuffDecay;
  float scuffLevel;
  double ringHz, ringDecay;
  float ringLevel;
  float gritLevel;
};

constexpr Underfoot kCarpet{95, 42, 0.05, 0.8f, 900, 180, 0.05, 1.2f, 0, 0, 0, 0};
constexpr Underfoot kWood{150, 72, 0.07, 0.9f, 2000, 380, 0.035, 1.1f, 210, 0.14, 0.5f, 0};
constexpr Underfoot kTile{170, 85, 0.035, 0.7f, 4200, 900, 0.03, 1.3f, 2900, 0.05, 0.6f, 0.2f};
constexpr Underfoot kStone{135, 60, 0.05, 0.85f, 3000, 600, 0.05, 1.3f, 1500, 0.025, 0.3f, 0.5f};

void footstepOn(Buffer& b, const Underfoot& u, double at, float level, double pitch, Rng& rng) {
  LowPass scuffTone(u.scuffHigh * pitch, kRate), scuffBody(u.scuffLow * pitch, kRate);
  LowPass gritTone(5000, kRate), gritBody(1800, kRate);
  std::unique_ptr<Resonator> ring;
  if (u.ringLevel > 0) ring = std::make_unique<Resonator>(u.ringHz * pitch, u.ringDecay, kRate);
  addEvent(
      b, kRate, at, 0.4,
      [&](double t) {
        const float noise = rng.bipolar();
        const float band = scuffTone.process(noise) - scuffBody.process(noise);
        const float scuff = band * attackDecay(t - 0.012, 0.004, u.scuffDecay) * u.scuffLevel;
        const float heel = thud(t, u.thudFrom * pitch, u.thudTo * pitch, 0.03, u.thudDecay);
        float out = heel * u.thudLevel + scuff;
        if (ring) out += ring->process(heel * 0.3f + (t < 0.003 ? 1.0f : 0.0f)) * u.ringLevel;
        if (u.gritLevel > 0) {
          const float g = rng.bipolar();
          out += (gritTone.process(g) - gritBody.process(g)) * attackDecay(t - 0.02, 0.01, 0.06) *
                 u.gritLevel;
        }
        return level * out;
      },
      true);
}

// Two steps a second at pitch 1, as the plain loop, so the story's pitch keeps the pace.
Buffer stepsOn(const Underfoot& u, uint32_t seed) {
  Rng rng(seed);
  Buffer b = silence(1.0, kRate);
  footstepOn(b, u, 0.02, 1.0f, 1.0, rng);
  footstepOn(b, u, 0.52, 0.85f, 0.93, rng);
  normalize(b, 0.7f);
  return b;
}

Buffer stepsCarpet() { return stepsOn(kCarpet, 0xca4e7); }
Buffer stepsWood() { return stepsOn(kWood, 0x3008d); }
Buffer stepsTile() { return stepsOn(kTile, 0x7113); }
Buffer stepsStone() { return stepsOn(kStone, 0x570e); }

// Stick-slip pulses through the wood's resonances: the pulse rate rises as the door swings.
Buffer doorOpen() {
  Rng rng(0xd008);
  const double length = 1.7;
  Buffer b = silence(length, kRate);
  Resonator r1(820, 0.025, kRate), r2(1650, 0.018, kRate), r3(2900, 0.01, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double rate = 28.0 + 60.0 * (t / length) + 12.0 * std::sin(kTwoPi * 1.3 * t);
    phase += rate / kRate;
    float impulse = 0.0f;
    if (phase >= 1.0) {
      phase -= 1.0 + 0.15 * rng.unit();
      impulse = 1.0f + 0.4f * rng.bipolar();
    }
    const float ring =
        r1.process(impulse) + 0.7f * r2.process(impulse) + 0.3f * r3.process(impulse);
    b[i] = ring * window(t, length, 0.25);
  }
  normalize(b, 0.8f);
  return b;
}

// A metal latch knocking against its keeper a few times.
Buffer doorLocked() {
  Rng rng(0x10c4);
  Buffer b = silence(0.75, kRate);
  const double hits[] = {0.0, 0.11, 0.26, 0.38};
  for (double at : hits) {
    Resonator m1(2350 + 200 * rng.bipolar(), 0.05, kRate), m2(3700, 0.035, kRate),
        m3(5200, 0.02, kRate);
    addEvent(
        b, kRate, at + 0.01, 0.2,
        [&](double t) {
          const float burst = t < 0.004 ? rng.bipolar() : 0.0f;
          const float metal =
              m1.process(burst) + 0.6f * m2.process(burst) + 0.4f * m3.process(burst);
          return metal * 3.0f + 0.5f * thud(t, 260, 170, 0.01, 0.025);
        },
        false);
  }
  normalize(b, 0.85f);
  return b;
}

// Rushing water that swells and drains away, with a few bubbles in the bowl.
Buffer flush() {
  Rng rng(0xf105);
  const double length = 3.4;
  Buffer b = silence(length, kRate);
  LowPass body(300, kRate), hiss(4000, kRate);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    body.setCutoff(300 + 1400 * attackDecay(t, 0.25, 1.2), kRate);
    const float n = rng.bipolar();
    const float swell =
        static_cast<float>(std::min(1.0, t / 0.18) * std::exp(-std::max(0.0, t - 0.6) / 0.9));
    b[i] = (body.process(n) * 1.5f + 0.25f * (n - hiss.process(n))) * swell;
  }
  for (int k = 0; k < 14; ++k) {
    const double at = 0.8 + 2.0 * rng.unit();
    const double f0 = 350 + 400 * rng.unit();
    addEvent(
        b, kRate, at, 0.05,
        [=](double t) {
          return 0.25f * static_cast<float>(std::sin(kTwoPi * (f0 * t + 9000 * t * t))) *
                 window(t, 0.05, 0.01);
        },
        false);
  }
  normalize(b, 0.8f);
  return b;
}

Buffer punch() {
  Rng rng(0x907c4);
  Buffer b = silence(0.45, kRate);
  LowPass crack(2500, kRate);
  addEvent(
      b, kRate, 0.0, 0.45,
      [&](double t) {
        return thud(t, 160, 42, 0.02, 0.09) +
               0.8f * crack.process(rng.bipolar()) * attackDecay(t, 0.001, 0.018);
      },
      false);
  saturate(b, 2.5f);
  normalize(b, 0.9f);
  return b;
}

// Two quick rising notes: something went into his pocket.
Buffer pickup() {
  Buffer b = silence(0.3, kRate);
  const double notes[][2] = {{0.0, 660.0}, {0.09, 990.0}};
  for (const auto& n : notes) {
    const double hz = n[1];
    addEvent(
        b, kRate, n[0], 0.2,
        [=](double t) {
          return (sine(hz, t) + 0.3f * sine(hz * 2, t)) * attackDecay(t, 0.004, 0.05);
        },
        false);
  }
  normalize(b, 0.6f);
  return b;
}

// Something heavy meets the floor, bounces once and settles.
Buffer drop() {
  Rng rng(0xd40b);
  Buffer b = silence(0.55, kRate);
  const double bounces[][2] = {{0.0, 1.0}, {0.16, 0.45}};
  for (const auto& bounce : bounces) {
    const float level = static_cast<float>(bounce[1]);
    Resonator wood(310, 0.06, kRate);
    addEvent(
        b, kRate, bounce[0], 0.35,
        [&, level](double t) {
          const float knock = t < 0.003 ? rng.bipolar() : 0.0f;
          return level * (thud(t, 120, 55, 0.02, 0.07) + 2.0f * wood.process(knock));
        },
        false);
  }
  normalize(b, 0.85f);
  return b;
}

// A low, fluttering buzz that sags in pitch: the toilet visit's one comic noise.
Buffer fart() {
  Rng rng(0xfa27);
  const double length = 0.8;
  Buffer b = silence(length, kRate);
  LowPass body(420, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = 95.0 - 30.0 * (t / length);
    phase += hz / kRate;
    const float buzz = static_cast<float>(2.0 * (phase - std::floor(phase)) - 1.0);
    const float flutter = 0.6f + 0.4f * sine(17.0, t);
    const float breath = 0.35f * rng.bipolar();
    b[i] = body.process(buzz + breath) * flutter * attackDecay(t, 0.02, 0.35);
  }
  saturate(b, 1.8f);
  normalize(b, 0.75f);
  return b;
}

// A raw, rising shriek: a buzzing source through vowel-like resonances, pushed into distortion.
Buffer scream() {
  Rng rng(0x5c4ea);
  const double length = 1.9;
  Buffer b = silence(length, kRate);
  Resonator f1(850, 0.004, kRate), f2(1300, 0.003, kRate), f3(2700, 0.002, kRate);
  LowPass breath(3000, kRate);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = (380 + 420 * std::min(1.0, t / 0.5)) *
                         (1.0 + 0.05 * std::sin(kTwoPi * 7.5 * t) + 0.01 * rng.bipolar());
    phase += pitch / kRate;
    phase -= std::floor(phase);
    const float saw = static_cast<float>(2.0 * phase - 1.0);
    const float src = saw + 0.35f * breath.process(rng.bipolar());
    const float voice = f1.process(src) + 0.8f * f2.process(src) + 0.5f * f3.process(src);
    b[i] = voice * window(t, length, 0.03) *
           static_cast<float>(std::exp(-std::max(0.0, t - 1.2) / 0.2));
  }
  normalize(b, 1.0f);
  saturate(b, 3.0f);
  normalize(b, 0.95f);
  return b;
}

// The nights' music bed. Every partial makes a whole number of cycles in the loop and the wind
// is circular noise, so the loop has no seam.
Buffer drone() {
  Rng rng(0xd404e);
  const double length = 8.0;
  Buffer b = silence(length, kRate);
  Buffer wind = loopingNoise(b.size(), 220, kRate, rng);
  normalize(wind, 1.0f);
  struct Partial {
    double hz, level, lfoHz;
  };
  // Frequencies are multiples of 1/8 Hz; the pair at 55 Hz beats slowly.
  const Partial partials[] = {{55.0, 0.5, 0.125},
                              {55.25, 0.4, 0.25},
                              {82.5, 0.25, 0.375},
                              {110.125, 0.15, 0.125},
                              {164.875, 0.06, 0.5}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0.0;
    for (const auto& p : partials)
      s += p.level * std::sin(kTwoPi * p.hz * t) * (0.75 + 0.25 * std::sin(kTwoPi * p.lfoHz * t));
    s += 0.35 * wind[i] * (0.6 + 0.4 * std::sin(kTwoPi * 0.25 * t));
    b[i] = static_cast<float>(s);
  }
  normalize(b, 0.55f);
  return b;
}

// The chase: a 120 bpm pulse of kick, bass and a grinding minor second, two bars long.
Buffer action() {
  Rng rng(0xac7);
  const double length = 4.0;
  const double beat = 0.5;
  Buffer b = silence(length, kRate);
  for (int i = 0; i < 8; ++i) {
    addEvent(
        b, kRate, i * beat, 0.45, [](double t) { return thud(t, 140, 45, 0.02, 0.11); }, true);
    LowPass hat(9000, kRate);
    addEvent(
        b, kRate, i * beat + beat / 2, 0.08,
        [&](double t) {
          const float n = rng.bipolar();
          return 0.25f * (n - hat.process(n)) * attackDecay(t, 0.001, 0.02);
        },
        true);
  }
  // Eighth-note bass, the second bar a semitone up; every note fades out inside its slot.
  for (int i = 0; i < 16; ++i) {
    const double hz = i < 8 ? 55.0 : 58.25;
    addEvent(
        b, kRate, i * beat / 2, beat / 2,
        [=](double t) {
          const double ph = hz * t - std::floor(hz * t);
          return 0.35f * static_cast<float>(2.0 * ph - 1.0) * window(t, beat / 2, 0.02);
        },
        true);
  }
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] += 0.08f * (sine(220.0, t) + sine(233.0, t)) * (0.6f + 0.4f * sine(0.5, t));
  }
  saturate(b, 1.5f);
  normalize(b, 0.6f);
  return b;
}

// A bright, slowly shimmering chord for the light at the way out.
Buffer godray() {
  const double length = 3.5;
  Buffer b = silence(length, kRate);
  const double chord[] = {523.25, 659.25, 783.99, 1046.5, 1318.5};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double s = 0.0;
    for (size_t k = 0; k < std::size(chord); ++k)
      s += std::sin(kTwoPi * chord[k] * t) * (0.6 + 0.4 * std::sin(kTwoPi * (0.7 + 0.3 * k) * t)) /
           (1.0 + k);
    b[i] = static_cast<float>(s) * attackDecay(t, 0.6, 1.4) * window(t, length, 0.05);
  }
  normalize(b, 0.6f);
  return b;
}

// The heavy main door shutting: the slam, the latch, and the lobby ringing after.
Buffer entrance() {
  Rng rng(0xe47);
  const double length = 1.6;
  Buffer b = silence(length, kRate);
  LowPass impact(900, kRate);
  addEvent(
      b, kRate, 0.0, 0.8,
      [&](double t) {
        return thud(t, 95, 38, 0.04, 0.22) +
               0.7f * impact.process(rng.bipolar()) * attackDecay(t, 0.001, 0.04);
      },
      false);
  Resonator latch(2900, 0.03, kRate);
  addEvent(
      b, kRate, 0.09, 0.15,
      [&](double t) { return 0.8f * latch.process(t < 0.002 ? rng.bipolar() : 0.0f); }, false);
  // A few feedback echoes stand in for the room.
  Buffer dry = b;
  const double delays[] = {0.037, 0.061, 0.089};
  for (double d : delays) {
    const size_t lag = static_cast<size_t>(d * kRate);
    for (size_t i = lag; i < b.size(); ++i) b[i] += 0.45f * b[i - lag] * 0.5f + 0.1f * dry[i - lag];
  }
  for (size_t i = 0; i < b.size(); ++i) b[i] *= window(static_cast<double>(i) / kRate, length, 0.3);
  normalize(b, 0.9f);
  return b;
}

std::vector<int16_t> toPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    const float s = std::clamp(b[i], -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(s * SHRT_MAX));
  }
  return out;
}

}  // namespace

double SoundClip::seconds() const { return static_cast<double>(samples.size()) / sampleRate; }

SoundBank::SoundBank() {
  struct Recipe {
    std::string_view name;
    Buffer (*make)();
  };
  const Recipe recipes[] = {{clips::kFootsteps, footsteps},
                            {clips::kDoorOpen, doorOpen},
                            {clips::kDoorLocked, doorLocked},
                            {clips::kFlush, flush},
                            {clips::kPunch, punch},
                            {clips::kPickup, pickup},
                            {clips::kDrop, drop},
                            {clips::kScream, scream},
                            {clips::kDrone, drone},
                            {clips::kAction, action},
                            {clips::kGodray, godray},
                            {clips::kEntrance, entrance},
                            {clips::kFart, fart},
                            {clips::kStepsCarpet, stepsCarpet},
                            {clips::kStepsWood, stepsWood},
                            {clips::kStepsTile, stepsTile},
                            {clips::kStepsStone, stepsStone}};
  // Each clip is a pure function of its recipe: made side by side on a few threads, the
  // longest to make first (the drone alone takes as long as many of the others together).
  const size_t count = std::size(recipes);
  clips_.resize(count);
  std::vector<size_t> order;
  for (const std::string_view first : {clips::kDrone, clips::kGodray, clips::kFlush})
    for (size_t i = 0; i < count; ++i)
      if (recipes[i].name == first) order.push_back(i);
  for (size_t i = 0; i < count; ++i)
    if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < count; k = next++) {
      const size_t i = order[k];
      const Recipe& r = recipes[i];
      SoundClip& c = clips_[i];
      c.name = std::string(r.name);
      c.loops = std::find(clips::kLooping.begin(), clips::kLooping.end(), r.name) !=
                clips::kLooping.end();
      Buffer b = r.make();
      // A one-shot cut while still ringing clicks as it stops; the last moments always fade.
      if (!c.loops) {
        const size_t fade = std::min(b.size(), static_cast<size_t>(0.04 * kRate));
        for (size_t k = 0; k < fade; ++k)
          b[b.size() - 1 - k] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * k / fade));
      }
      c.samples = toPcm(b);
    }
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
}

const SoundClip* SoundBank::find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace dh::frontend
