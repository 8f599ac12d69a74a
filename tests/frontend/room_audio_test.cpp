// Rooms and floors heard through OpenAL's loopback device: the room's reverb rings on after a
// sound where the listener stands in the bathroom and not outside, and footsteps walking onto
// another floor go on sounding with that floor's clip.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Builtins.h"
#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/AudioPlan.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/audio/SoundClips.h"
#include "frontend/ui/FrontendSettings.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

class RoomLoopback : public ::testing::Test {
 protected:
  test::TestGame tg;
  FrontendSettings volumes;
  std::unique_ptr<SoundBank> bank = std::make_unique<SoundBank>();
  std::unique_ptr<AudioBackend> audio;
  void SetUp() override {
    std::string warning;
    audio = makeLoopbackAudio(*bank, 44100, &warning);
    if (!audio) GTEST_SKIP() << warning;
  }
  void sync(const std::string& reverb) {
    ListenerPose pose = listenerPose(tg.world());
    pose.reverb = reverb;
    audio->update(planVoices(tg.world(), volumes, false), pose);
  }
  double listen(int frames = 2205) {
    std::vector<int16_t> out(size_t(frames) * 2);
    EXPECT_TRUE(audio->render(out.data(), frames));
    double sum = 0;
    for (int16_t v : out) sum += double(v) * v;
    return std::sqrt(sum / out.size()) / 32767.0;
  }
  // What is still heard 0.3 s to 0.6 s after a short sound started in `reverb`.
  double tailIn(const std::string& reverb, engine::SoundSourceComponent& s) {
    sync(reverb);
    s.play();
    sync(reverb);
    listen(13230);
    return listen(13230);
  }
};

TEST_F(RoomLoopback, the_bathroom_rings_on_after_a_sound_and_outside_nothing_does) {
  auto& s = tg.sound(tg.object("Pickup"));
  s.clip = std::string(clips::kPickup);
  s.spatial = false;
  ASSERT_LE(bank->find(clips::kPickup)->seconds(), 0.3);
  const double dry = tailIn("outside", s);
  const double wet = tailIn("bathroom", s);
  EXPECT_LT(dry, 1e-4) << "the clip is over";
  EXPECT_GT(wet, 10 * dry + 1e-4) << "the tiles ring on";
}

TEST_F(RoomLoopback, footsteps_onto_another_floor_go_on_with_its_clip) {
  auto& s = tg.sound(tg.object("Feet"));
  s.clip = std::string(clips::kFootsteps);
  s.steps = true;
  s.loop = true;
  s.spatial = false;
  s.surface = "wood";
  s.play();
  sync("");
  ASSERT_EQ(audio->playingVoices(), 1);
  s.surface = "tile";
  sync("");
  EXPECT_EQ(audio->playingVoices(), 1) << "no gap at the threshold";
  double heard = 0;
  for (int i = 0; i < 20; ++i) heard = std::max(heard, listen());
  EXPECT_GT(heard, 0.01);
}

}  // namespace
}  // namespace dh::frontend
