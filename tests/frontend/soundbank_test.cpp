// The procedural sound bank: every clip the scenes may name exists and is heard, the loops
// repeat without a click, and the same build makes the same samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "frontend/audio/SoundBank.h"
#include "frontend/audio/SoundClips.h"

namespace dh::frontend {
namespace {

const SoundBank& bank() {
  static const SoundBank b;
  return b;
}

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / std::max<size_t>(1, to - from)) / 32767.0;
}

// The mean sample-to-sample step: what a click at the seam is measured against.
double meanStep(const std::vector<int16_t>& s) {
  double sum = 0;
  for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
  return sum / (s.size() - 1);
}

class EveryClip : public ::testing::TestWithParam<std::string_view> {};

TEST_P(EveryClip, exists_and_is_heard_without_clipping) {
  const SoundClip* c = bank().find(GetParam());
  ASSERT_NE(c, nullptr);
  EXPECT_GT(c->seconds(), 0.1);
  EXPECT_LT(c->seconds(), 10.0);
  EXPECT_GT(rms(c->samples, 0, c->samples.size()), 0.02);
  const auto peak =
      std::max_element(c->samples.begin(), c->samples.end(),
                       [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*peak), 32767) << "clipped";
}

TEST_P(EveryClip, ends_where_it_can_repeat_or_stop_without_a_click) {
  const SoundClip* c = bank().find(GetParam());
  ASSERT_NE(c, nullptr);
  const auto& s = c->samples;
  if (c->loops) {
    // Played round, the jump from the last sample to the first is no bigger than the clip's
    // own ordinary steps.
    EXPECT_LE(std::abs(s.back() - s.front()), 4.0 * meanStep(s) + 8) << c->name;
  } else {
    // A one-shot fades out: the last 10 ms are near silence and the last sample is ~0.
    const size_t tail = SoundBank::kSampleRate / 100;
    EXPECT_LT(rms(s, s.size() - tail, s.size()), 0.01) << c->name;
    EXPECT_LT(std::abs(s.back()), 200) << c->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::ValuesIn(clips::kAll), [](const auto& info) {
  std::string n(info.param);
  std::replace(n.begin(), n.end(), '-', '_');
  return n;
});

TEST(SoundBank, loops_exactly_the_clips_made_to_loop) {
  for (const auto& c : bank().clips()) {
    const bool listed =
        std::find(clips::kLooping.begin(), clips::kLooping.end(), c.name) != clips::kLooping.end();
    EXPECT_EQ(c.loops, listed) << c.name;
  }
  EXPECT_EQ(bank().clips().size(), clips::kAll.size());
}

TEST(SoundBank, the_footsteps_loop_has_two_steps) {
  // Two footfalls a second: each half of the loop holds one loud moment.
  const auto& s = bank().find(clips::kFootsteps)->samples;
  const size_t half = s.size() / 2;
  EXPECT_GT(rms(s, 0, half), 0.03);
  EXPECT_GT(rms(s, half, s.size()), 0.03);
}

TEST(SoundBank, makes_the_same_samples_every_time) {
  const SoundBank again;
  for (const auto& c : bank().clips()) {
    const SoundClip* other = again.find(c.name);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(c.samples == other->samples) << c.name;
  }
}

TEST(SoundBank, an_unknown_name_finds_nothing) {
  EXPECT_EQ(bank().find("door_open"), nullptr);
  EXPECT_EQ(bank().find(""), nullptr);
}

}  // namespace
}  // namespace dh::frontend
