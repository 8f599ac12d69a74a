// Sound: the rules that turn the scene's sources into voices, and the same rules heard through
// OpenAL's loopback device, which mixes into memory on demand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Builtins.h"
#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/audio/SoundClips.h"
#include "frontend/ui/FrontendSettings.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

// Tests voice planning by itself and then through a mixer. The first fixture places one sound
// source in a test game and reads the single voice request planned from the world, the volume
// settings and the pause flag. The second passes such requests, with the listener's pose, to a
// backend that renders into a buffer, and judges the result by loudness or by the number of
// playing voices. A change to a source reaches that backend at the next sync(), so the loopback
// tests change, sync, then listen or count.
class AudioTest : public ::testing::Test {
 protected:
  test::TestGame tg;
  FrontendSettings volumes;
  engine::SoundSourceComponent& source(const std::string& name, std::string_view clip) {
    auto& s = tg.sound(tg.object(name));
    s.clip = std::string(clip);
    return s;
  }
  // The size check does not end the test, so an empty plan yields a default request here instead
  // of calling front() on an empty vector.
  VoiceRequest plan(bool paused = false) {
    auto v = planVoices(tg.world(), volumes, paused);
    EXPECT_EQ(v.size(), 1u);
    return v.empty() ? VoiceRequest{} : v.front();
  }
};

TEST_F(AudioTest, a_voice_is_mixed_from_its_volume_the_master_and_its_bus) {
  volumes.masterVolume = 0.5f;
  volumes.musicVolume = 0.4f;
  volumes.effectsVolume = 0.8f;
  auto& s = source("Music", clips::kDrone);
  s.volume = 0.5f;
  s.music = true;
  // Source, master and bus volumes multiply: 0.5 × 0.5 × 0.4 = 0.1 on the music bus, and 0.2 below
  // once the source moves to the effects bus.
  EXPECT_FLOAT_EQ(plan().gain, 0.5f * 0.5f * 0.4f);
  s.music = false;
  EXPECT_FLOAT_EQ(plan().gain, 0.5f * 0.5f * 0.8f);
  s.setMute(true);
  EXPECT_FLOAT_EQ(plan().gain, 0.0f);
}

TEST_F(AudioTest, pitch_zero_and_the_global_pause_hold_a_voice_still) {
  auto& s = source("Walking", clips::kFootsteps);
  EXPECT_FALSE(plan().held);
  s.setPitch(0.0f);
  EXPECT_TRUE(plan().held);
  EXPECT_GT(plan().pitch, 0.0f) << "OpenAL is never handed a pitch of 0";
  // A negative pitch holds the voice just as zero does; it is not played backwards.
  s.setPitch(-1.0f);
  EXPECT_TRUE(plan().held);
  s.setPitch(1.3f);
  EXPECT_FALSE(plan().held);
  EXPECT_FLOAT_EQ(plan().pitch, 1.3f);
  EXPECT_TRUE(plan(/*paused=*/true).held);
}

TEST_F(AudioTest, a_source_on_an_inactive_object_is_not_audible) {
  auto& s = source("Door", clips::kDoorOpen);
  EXPECT_TRUE(plan().audible);
  s.owner().setActive(false);
  EXPECT_FALSE(plan().audible);
}

// Heard through the loopback device.
class LoopbackTest : public AudioTest {
 protected:
  // Built on first use and shared by the loopback tests, so the clips are not prepared again for
  // each one.
  static const SoundBank& bank() {
    static const SoundBank b;
    return b;
  }
  std::unique_ptr<AudioBackend> audio;
  void SetUp() override {
    std::string warning;
    audio = makeLoopbackAudio(bank(), 44100, &warning);
    // Skipping in SetUp keeps the test body from running, so the bodies and helpers may use the
    // backend without a null check.
    if (!audio) GTEST_SKIP() << warning;
  }
  void sync(bool paused = false) {
    audio->update(planVoices(tg.world(), volumes, paused), listenerPose(tg.world()));
  }
  // The loudness of the next 50 ms.
  double listen() {
    // 2205 frames at 44100 Hz are 50 ms; each frame holds two samples, left and right.
    std::vector<int16_t> out(2205 * 2);
    EXPECT_TRUE(audio->render(out.data(), 2205));
    double sum = 0;
    for (int16_t v : out) sum += double(v) * v;
    // Root mean square over both channels, scaled so that full-scale output is about 1.
    return std::sqrt(sum / out.size()) / 32767.0;
  }
};

TEST_F(LoopbackTest, a_played_loop_sounds_until_held_and_resumes_after) {
  auto& s = source("Walking", clips::kFootsteps);
  s.loop = true;
  s.spatial = false;
  sync();
  EXPECT_LT(listen(), 1e-4) << "nothing plays before play()";
  s.play();
  sync();
  double heard = 0;
  for (int i = 0; i < 20; ++i) heard = std::max(heard, listen());  // a second: both steps
  EXPECT_GT(heard, 0.01);

  s.setPitch(0.0f);
  sync();
  listen();  // what was already mixed drains
  EXPECT_LT(listen(), 1e-4);
  EXPECT_EQ(audio->playingVoices(), 0);

  s.setPitch(1.0f);
  sync();
  EXPECT_EQ(audio->playingVoices(), 1) << "held, not stopped: it goes on where it was";
}

TEST_F(LoopbackTest, mute_pause_and_deactivation_silence_a_voice) {
  auto& s = source("Music", clips::kDrone);
  s.loop = true;
  s.spatial = false;
  s.play();
  sync();
  ASSERT_GT(listen(), 0.005);

  s.setMute(true);
  sync();
  // The first 50 ms after a change may still carry sound mixed before it, so that stretch is
  // thrown away and the next one measured.
  listen();
  EXPECT_LT(listen(), 1e-4);
  s.setMute(false);

  sync(/*paused=*/true);
  listen();
  EXPECT_LT(listen(), 1e-4);
  sync();
  EXPECT_GT(listen(), 0.005) << "the pause lifted";

  s.owner().setActive(false);
  sync();
  EXPECT_EQ(audio->playingVoices(), 0);
  s.owner().setActive(true);  // a source that does not play on load stays quiet
  sync();
  EXPECT_EQ(audio->playingVoices(), 0);
}

TEST_F(LoopbackTest, play_while_paused_waits_for_the_pause_to_lift) {
  auto& s = source("Scream", clips::kScream);
  s.spatial = false;
  s.play();
  sync(/*paused=*/true);
  EXPECT_EQ(audio->playingVoices(), 0);
  // No second play() is made: the request given during the pause is remembered and starts the
  // voice now.
  sync();
  EXPECT_EQ(audio->playingVoices(), 1);
}

TEST_F(LoopbackTest, a_destroyed_source_takes_its_voice_with_it) {
  auto& s = source("Music", clips::kDrone);
  s.loop = true;
  s.play();
  sync();
  ASSERT_EQ(audio->playingVoices(), 1);
  s.owner().destroy();
  tg.frame();  // destruction takes effect at the end of the frame
  sync();
  EXPECT_EQ(audio->playingVoices(), 0);
}

TEST_F(LoopbackTest, a_clip_name_the_bank_lacks_stays_silent) {
  auto& s = source("Typo", "foot-steps");
  s.play();
  sync();
  EXPECT_EQ(audio->playingVoices(), 0);
}

}  // namespace
}  // namespace dh::frontend
