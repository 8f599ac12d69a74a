// The frame-rate label: one frame's rate in single precision, sampled per refresh interval of
// real time.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "settings/FrameRate.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// Runs the frame-rate script in a headless game and compares the text it writes to its label. The
// fixture puts script and label on one object and wires the reference before any frame runs; a
// test then steps frames of a chosen length, so the duration sampled decides the text. The
// conversion from duration to rate is also called directly, with durations too short for the
// result to fit an int.
struct FpsLabel {
  TestGame t;
  engine::Object& labelObject = t.object("Fps");
  engine::Text& label = t.label(labelObject);
  FPSSHow& fps = t.script<FPSSHow>(labelObject, "FPSSHow");
  FpsLabel() { fps._fpsText = labelObject.ref<TextLabel>(&label); }
};

struct FrameCase {
  double seconds;
  const char* label;
};

class FpsOfOneFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FpsOfOneFrame, first_frame_shows_its_truncated_single_precision_rate) {
  FpsLabel f;
  f.t.frame(GetParam().seconds);
  EXPECT_EQ(f.label.text(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Durations, FpsOfOneFrame,
                         ::testing::Values(FrameCase{0.02, "FPS: 50"}, FrameCase{0.021, "FPS: 47"},
                                           // 40 in single precision, 39.9999994 in double
                                           FrameCase{0.025, "FPS: 40"},
                                           // 1 / float(1/60) is 59.999996 in single precision
                                           FrameCase{1.0 / 60.0, "FPS: 59"},
                                           FrameCase{2.0, "FPS: 0"}),
                         [](const auto& i) { return dh::test::caseNameOf(i.param.seconds, "s"); });

TEST(frameRateOf, a_quotient_no_int_holds_reads_as_the_lowest_int) {
  // Zero divides to infinity and 1e-12 to about 1e12, past the int limit of about 2.1e9; both must
  // give this one defined value.
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(frameRateOf(0.0f), kLowest);
  EXPECT_EQ(frameRateOf(1e-12f), kLowest);
  EXPECT_EQ(frameRateOf(0.25f), 4);
}

TEST(FPSSHow, refreshes_once_per_interval_of_real_time_also_when_paused) {
  FpsLabel f;
  f.t.game().setTimeScale(0.0f);
  f.t.frame(0.02);
  ASSERT_EQ(f.label.text(), "FPS: 50");

  // These frames stay short of one second; the next 0.1 s crosses it, and the label takes 1 /
  // 0.025 = 40.
  f.t.seconds(0.95, 0.025);
  EXPECT_EQ(f.label.text(), "FPS: 50") << "within the first second";

  f.t.seconds(0.1, 0.025);
  EXPECT_EQ(f.label.text(), "FPS: 40");
}

TEST(FPSSHow, refresh_interval_comes_from_the_scene) {
  FpsLabel f;
  // With a one-second interval the label would still read 50 after 0.15 s; at 0.1 s it has
  // resampled to 1 / 0.05 = 20.
  f.fps._hudRefreshRate = 0.1f;
  f.t.frame(0.02);
  f.t.seconds(0.15, 0.05);
  EXPECT_EQ(f.label.text(), "FPS: 20");
}

}  // namespace
