// What the scene says of its sound at the end of each frame: which lines are on screen (a voice
// starting with its line and stopping when it goes), which scene source speaks one, the surface
// under each footsteps source and the reverb where the camera stands.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "engine/SoundScene.h"
#include "support/TestSupport.h"

namespace dh::engine {
namespace {

// Puts a label under a panel so that hiding either can be tried, and adds the SpokenLineRole that
// makes its text count as speech. The members are built in the order declared, so `tg` has to stay
// first and `panel` before `labelObject`.
class Lines : public ::testing::Test {
 protected:
  test::TestGame tg;
  Object& panel = tg.object("Subtitle");
  Object& labelObject = tg.object("DruboText", &panel);
  Text& label = tg.label(labelObject);
  void SetUp() override { labelObject.addComponent(std::make_unique<SpokenLineRole>()); }
  const SoundScene& scene() { return tg.game().soundScene(); }
  // Voice events are recorded for both starts and stops with the same text, so the starts are what
  // remains after taking away the stops. A line shown, hidden and shown again leaves three events,
  // one of them a stop: 3 - 1 = 2 starts.
  int starts(const std::string& text) { return tg.count("voice", "text", text) - stops(text); }
  // Walks the trace itself because two fields must match at once, the call and the text.
  int stops(const std::string& text) {
    int n = 0;
    for (const auto& e : tg.game().trace().events())
      if (e.event == "voice" && *e.field("call") == "stop" && *e.field("text") == text) ++n;
    return n;
  }
};

TEST_F(Lines, a_line_starts_with_its_text_and_stops_when_it_changes_hides_or_empties) {
  tg.frame();
  EXPECT_TRUE(scene().lines().empty()) << "an empty label says nothing";
  label.setText("Hello there");
  tg.frame();
  ASSERT_EQ(scene().lines().size(), 1u);
  EXPECT_EQ(scene().lines()[0].text, "Hello there");
  // Kept to compare after the line has been hidden and shown again: the text is then the same, and
  // only a new serial tells the second saying from the first.
  const unsigned first = scene().lines()[0].serial;
  label.setText("Hello there");  // set again every frame, as the reminders do
  tg.frames(3);
  EXPECT_EQ(starts("Hello there"), 1) << "the same line held on screen is not started again";

  label.setText("Go to bed");
  tg.frame();
  EXPECT_EQ(stops("Hello there"), 1);
  EXPECT_EQ(starts("Go to bed"), 1);

  // Hides the parent and leaves the label itself active, so the line has to follow the state of
  // the whole branch.
  panel.setActive(false);  // the whole subtitle hidden
  tg.frame();
  EXPECT_TRUE(scene().lines().empty());
  panel.setActive(true);
  tg.frame();
  ASSERT_EQ(scene().lines().size(), 1u);
  EXPECT_EQ(starts("Go to bed"), 2) << "shown again, it is said again";
  EXPECT_NE(scene().lines()[0].serial, first);

  label.setText("");
  tg.frame();
  EXPECT_TRUE(scene().lines().empty());
}

// The stop must still carry the line's text, although the label that held it is gone by the frame
// that records it.
TEST_F(Lines, a_destroyed_label_silences_its_line) {
  label.setText("Hello there");
  tg.frame();
  labelObject.destroy();
  tg.frame();
  EXPECT_TRUE(scene().lines().empty());
  EXPECT_EQ(stops("Hello there"), 1);
}

// A source is matched to a line by its text: `other` exists too but holds different words, so it
// must stay quiet. The source is compared by address, which is why both are held by reference.
TEST_F(Lines, a_scene_voice_source_speaks_its_line_and_stops_with_it) {
  auto& voice = tg.sound(tg.object("WelcomeVoice"));
  voice.line = "Hello there";
  auto& other = tg.sound(tg.object("OtherVoice"));
  other.line = "Something else";
  label.setText("Hello there");
  tg.frame();
  ASSERT_EQ(scene().lines().size(), 1u);
  EXPECT_EQ(scene().lines()[0].source, &voice);
  EXPECT_TRUE(voice.playing);
  EXPECT_FALSE(other.playing);
  EXPECT_EQ(tg.count("sound", "object", "WelcomeVoice"), 1);
  label.setText("Go to bed");
  tg.frame();
  EXPECT_FALSE(voice.playing);
  EXPECT_EQ(scene().lines()[0].source, nullptr) << "a line without a source: its own voice";
}

// Feet with a footsteps source and an eye with the camera, standing among three named areas. The
// surface is read at the feet and the reverb at the camera, so a test has to move both.
class Surroundings : public ::testing::Test {
 protected:
  test::TestGame tg;
  Object& feet = tg.object("Feet", nullptr, {0, 0.1f, 0});
  SoundSourceComponent& steps = tg.sound(feet);
  Object& eye = tg.object("Eye", nullptr, {0, 1.6f, 0});
  SoundAreaComponent& area(const char* name, Vec3 at, Vec3 size, const char* surface,
                           const char* reverb) {
    auto& a = *tg.object(name, nullptr, at).addComponent(std::make_unique<SoundAreaComponent>());
    a.size = size;
    // The component stores positions in its name lists, so names are looked up here. An unknown
    // name fails the test but returns 0 to let it run on. The empty name is looked up as well, so
    // each list needs an entry for it.
    auto index = [](const std::vector<const char*>& names, const char* n) {
      for (size_t i = 0; i < names.size(); ++i)
        if (std::string(names[i]) == n) return static_cast<int>(i);
      ADD_FAILURE() << n;
      return 0;
    };
    a.surface = index(SoundAreaComponent::surfaceNames(), surface);
    a.reverb = index(SoundAreaComponent::reverbNames(), reverb);
    return a;
  }
  void SetUp() override {
    steps.clip = "footsteps";
    steps.steps = true;
    eye.addComponent(std::make_unique<Camera>());
    area("Lobby", {0, 2, 0}, {16, 4, 16}, "stone", "hall");
    area("Rug", {0, 0, 4}, {3, 0.6f, 9}, "carpet", "");
    area("Bathroom", {-10, 2, 0}, {5, 4, 7}, "tile", "bathroom");
  }
  // Keeps the eye 1.5 above the feet, as at the start (0.1 and 1.6), then runs a frame, since
  // surface and reverb are only brought up to date at its end.
  void moveTo(Vec3 p) {
    tg.teleport(feet, p);
    tg.teleport(eye, p + Vec3(0, 1.5f, 0));
    tg.frame();
  }
};

// At z = 4 the feet are in both the lobby and the rug, and the rug is smaller on every axis. It
// names no reverb, so the lobby's stays.
TEST_F(Surroundings, the_smallest_area_that_names_a_thing_wins_and_each_change_is_recorded) {
  struct Case {
    Vec3 at;
    const char* surface;
    const char* reverb;
  };
  const Case cases[] = {
      {{0, 0.1f, -4}, "stone", "hall"},  // the lobby's floor
      {{0, 0.1f, 4}, "carpet", "hall"},  // on the rug: its surface, the lobby's reverb
      {{-10, 0.1f, 0}, "tile", "bathroom"},
      {{40, 0.1f, 0}, "", ""},  // outside every area
  };
  for (const Case& c : cases) {
    moveTo(c.at);
    EXPECT_EQ(steps.surface, c.surface) << c.at.x << "," << c.at.z;
    EXPECT_EQ(tg.game().soundScene().reverb(), c.reverb) << c.at.x << "," << c.at.z;
  }
  EXPECT_EQ(steps.playedClip(), "footsteps") << "nowhere named, the plain clip";
  // The second time in the bathroom, after the point outside every area, which is why two reverb
  // records are expected below. The three idle frames after it must add none.
  moveTo({-10, 0.1f, 0});
  EXPECT_EQ(steps.playedClip(), "footsteps-tile");
  tg.frames(3);
  EXPECT_EQ(tg.count("reverb", "name", "bathroom"), 2) << "recorded on a change only";
  EXPECT_EQ(tg.count("sound", "value", "carpet"), 1);
}

// The bathroom stands clear of the lobby, which ends at x = -8, so once it is off no other area
// can answer and both names become empty.
TEST_F(Surroundings, an_area_switched_off_no_longer_counts) {
  moveTo({-10, 0.1f, 0});
  tg.world().find("Bathroom")->setActive(false);
  tg.frame();
  EXPECT_EQ(steps.surface, "");
  EXPECT_EQ(tg.game().soundScene().reverb(), "");
}

TEST_F(Surroundings, a_floors_material_says_what_is_underfoot_before_any_area) {
  auto floor = [&](const char* name, Vec3 at, Vec3 scale, const char* material) {
    Object& o = tg.object(name, nullptr, at);
    o.setLocalScale(scale);
    o.addComponent(std::make_unique<MeshRenderer>())->material = material;
  };
  // The boards' top is at -0.1 + 0.1 = 0 and the runner's at 0.005 + 0.005 = 0.01, so where they
  // overlap the runner is the higher floor.
  floor("Boards", {20, -0.1f, 0}, {6, 0.2f, 6}, "floorboards");
  floor("Runner", {20, 0.005f, 0}, {1, 0.01f, 6}, "carpet_runner");
  floor("Shelf", {22, 1.5f, 0}, {1, 0.05f, 1}, "wood_dark");  // above him: not underfoot
  floor("Tiles", {0, -0.1f, 30}, {4, 0.2f, 4}, "tile_floor_dirty");
  // Surrounds every point tried below, so any answer other than stone must come from a floor's
  // material.
  area("Everywhere", {0, 0, 0}, {100, 20, 100}, "stone", "");
  moveTo({18, 0.9f, 0});
  EXPECT_EQ(steps.surface, "wood");
  moveTo({20, 0.9f, 0});
  EXPECT_EQ(steps.surface, "carpet") << "the runner lies on the boards";
  moveTo({22, 0.9f, 0});
  EXPECT_EQ(steps.surface, "wood");
  moveTo({0, 0.9f, 30});
  EXPECT_EQ(steps.surface, "tile") << "a floor's material wins over the area around it";
  moveTo({-30, 0.9f, -30});
  EXPECT_EQ(steps.surface, "stone") << "no floor under him: the area says";
}

// Each step of 4/60, about 0.067 m, in a frame of 1/60 s makes 4 m/s, equal to the pace, so the
// pitch is 1. A frame without movement gives 0.
TEST_F(Surroundings, a_pursuers_steps_keep_his_pace_and_stop_while_he_stands) {
  steps.pace = 4.0f;
  tg.frame();
  for (int i = 0; i < 3; ++i) {  // 4 m/s at 60 frames a second
    tg.teleport(feet, feet.position() + Vec3(0, 0, 4.0f / 60));
    tg.frame();
  }
  EXPECT_NEAR(steps.pitch(), 1.0f, 0.02f);
  tg.frame();  // standing
  EXPECT_EQ(steps.pitch(), 0.0f) << "held where it is";
}

}  // namespace
}  // namespace dh::engine
