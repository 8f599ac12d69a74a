// The lines' voices in the sound plan and heard through OpenAL's loopback device: a line on
// screen is spoken on the voices' volume under the master, ducks the music while it speaks,
// and falls silent when it goes; a scene's voice source speaks only while its line shows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Builtins.h"
#include "frontend/audio/AudioBackend.h"
#include "frontend/audio/AudioPlan.h"
#include "frontend/audio/SoundBank.h"
#include "frontend/audio/VoiceLibrary.h"
#include "frontend/ui/FrontendSettings.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

// The tests need this line to have a clip in the voice library: they use its length and listen for
// its sound.
constexpr const char* kLine = "Is everything OK?";  // a line of the fourth night

class VoicePlan : public ::testing::Test {
 protected:
  test::TestGame tg;
  FrontendSettings volumes;
  VoiceLibrary voices{DH_VOICES_DIR};
  engine::Object& labelObject = tg.object("PlayerText");
  engine::Text& label = tg.label(labelObject);
  engine::SoundSourceComponent& music = tg.sound(tg.object("Music"));
  void SetUp() override {
    labelObject.addComponent(std::make_unique<engine::SpokenLineRole>());
    music.clip = "drone";
    music.music = true;
  }
  // The time is given by the caller, so a test can ask for the plan at any moment of a line
  // without running frames up to it.
  std::vector<VoiceRequest> plan(double now) {
    const SpokenLines speech{tg.game().soundScene(), &voices, now};
    return planVoices(tg.world(), volumes, false, &speech);
  }
  // Returns a pointer into v, so keep the vector in a variable if the request is read later; a
  // temporary will do only for a check against null in the same expression.
  const VoiceRequest* spoken(const std::vector<VoiceRequest>& v) {
    for (const auto& r : v)
      if (!r.line.empty()) return &r;
    return nullptr;
  }
};

TEST_F(VoicePlan, a_line_on_screen_is_spoken_on_the_voices_volume_and_ducks_the_music) {
  ASSERT_TRUE(voices.available()) << voices.warning();
  volumes.masterVolume = 0.5f;
  volumes.voicesVolume = 0.6f;
  volumes.musicVolume = 0.8f;
  tg.frame();
  EXPECT_EQ(spoken(plan(0)), nullptr);
  // The music is the first request in the plan. Its gain is the master times its own volume, 0.5 ×
  // 0.8 = 0.4.
  EXPECT_FLOAT_EQ(plan(0)[0].gain, 0.5f * 0.8f) << "no line, the music at its own volume";

  label.setText(kLine);
  tg.frame();
  // When the line came up. The plans below are asked for relative to it: 0.1 seconds in, the clip
  // is speaking at 0.5 × 0.6 = 0.3; 0.1 seconds past its length, it is over.
  const double since = tg.game().soundScene().lines()[0].since;
  auto v = plan(since + 0.1);
  ASSERT_NE(spoken(v), nullptr);
  EXPECT_EQ(spoken(v)->line, kLine);
  EXPECT_FLOAT_EQ(spoken(v)->gain, 0.5f * 0.6f);
  EXPECT_FLOAT_EQ(v[0].gain, 0.5f * 0.8f * kMusicDuck) << "a voice ducks the music";
  EXPECT_FLOAT_EQ(plan(since + voices.seconds(kLine) + 0.1)[0].gain, 0.5f * 0.8f)
      << "its clip over, the music comes back while the line still shows";
}

TEST_F(VoicePlan, a_voice_source_is_audible_only_while_its_line_shows) {
  auto& source = tg.sound(tg.object("Voice"));
  source.line = kLine;
  tg.frame();
  // Returns a copy because it is also called on temporary plans, where a pointer would not outlive
  // the expression.
  auto find = [&](const std::vector<VoiceRequest>& v) {
    for (const auto& r : v)
      if (r.id == &source) return r;
    return VoiceRequest{};
  };
  EXPECT_FALSE(find(plan(0)).audible);
  label.setText(kLine);
  tg.frame();
  auto v = plan(0);
  EXPECT_TRUE(find(v).audible);
  int speaking = 0;
  for (const auto& r : v) speaking += !r.line.empty();
  EXPECT_EQ(speaking, 1) << "the source speaks the line, not the line's own voice as well";
  label.setText("");
  tg.frame();
  EXPECT_FALSE(find(plan(0)).audible);
}

class VoiceLoopback : public VoicePlan {
 protected:
  std::unique_ptr<SoundBank> bank = std::make_unique<SoundBank>();
  // Declared after bank, which it is built from, so that it is destroyed first.
  std::unique_ptr<AudioBackend> audio;
  void SetUp() override {
    VoicePlan::SetUp();
    std::string warning;
    audio = makeLoopbackAudio(*bank, 44100, &warning, &voices);
    if (!audio) GTEST_SKIP() << warning;
  }
  // Unlike plan(), this takes the time from the game's own clock, and it hands the result to the
  // backend. Run a frame first so that a changed label is in the sound scene.
  void sync() {
    const SpokenLines speech{tg.game().soundScene(), &voices, tg.game().clock().unscaledTime};
    audio->update(planVoices(tg.world(), volumes, false, &speech),
                  listenerPose(tg.world(), &tg.game().soundScene()));
  }
  double listen() {
    // 2205 frames of two channels are 50 ms at 44100 Hz. The result is the root mean square over
    // both channels as a share of full scale, so samples all at 327 would give about 0.01.
    std::vector<int16_t> out(2205 * 2);
    EXPECT_TRUE(audio->render(out.data(), 2205));
    double sum = 0;
    for (int16_t v : out) sum += double(v) * v;
    return std::sqrt(sum / out.size()) / 32767.0;
  }
};

TEST_F(VoiceLoopback, a_line_is_heard_while_it_shows_and_stops_when_it_goes) {
  ASSERT_TRUE(voices.available()) << voices.warning();
  tg.frame();
  sync();
  EXPECT_LT(listen(), 1e-4);
  label.setText(kLine);
  tg.frame();
  sync();
  double heard = 0;
  // Takes the loudest of ten blocks, half a second in all, so a quiet start to the clip does not
  // fail the test.
  for (int i = 0; i < 10; ++i) heard = std::max(heard, listen());
  EXPECT_GT(heard, 0.01) << "the line's clip plays";
  label.setText("");
  tg.frame();
  sync();
  // This block is thrown away: silence is asked for only from the next one, 50 ms after the stop.
  listen();
  EXPECT_LT(listen(), 1e-4) << "advanced, the voice stops";
  EXPECT_EQ(audio->playingVoices(), 0);
}

}  // namespace
}  // namespace dh::frontend
