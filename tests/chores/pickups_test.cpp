// The picture frame's turn per press, which a scenario can only see at its end, and a press held
// down, which counts once; the knife's four presses, counted across visits.
#include <gtest/gtest.h>

#include <cmath>

#include "chores/Knife.h"
#include "chores/PictureFrame.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace {

using namespace dh;
using dh::test::TestGame;

struct PictureFrame : ::testing::Test {
  TestGame t;
  engine::Object& volume = t.object("Volume", nullptr, {0, 1, 0});
  pictureFraim& frame = t.script<pictureFraim>(volume, "pictureFraim");
  engine::Object& picture = t.object("Picture", nullptr, {0, 2, 0});
  engine::Object& key = t.object("Key", nullptr, {0, 2, 0});
  // Starts at the volume's centre, so presses count without walking in first.
  engine::Object& player = t.player({0, 1, 0});

  PictureFrame() {
    t.trigger(volume);
    frame.Picture = picture.ref<SceneObject>(&picture);
    frame.Key = key.ref<SceneObject>(&key);
    // Runs after the wiring, so the script starts with its references set.
    t.frame();
  }
  // The picture's turn about its own x axis, in degrees.
  double turned() {
    Quat q = picture.localRotation();
    // A turn of a degrees has w = cos(a/2) and a vector part of length sin(a/2), so twice the
    // arctangent gives a. For 2 degrees that is x = 0.01745, w = 0.99985. The length loses the
    // direction, so the sign comes from q.x.
    return glm::degrees(2.0 * std::atan2(std::hypot(q.x, q.y, q.z), q.w)) * (q.x < 0 ? -1 : 1);
  }
  void presses(int n) {
    for (int i = 0; i < n; ++i) {
      t.press(Key::E);
      t.frame();
    }
  }
};

TEST_F(PictureFrame, turns_two_degrees_a_press_and_a_held_key_is_one_press) {
  presses(1);
  EXPECT_NEAR(turned(), 2.0, 1e-3);
  // Thirty held frames add one step, 2 + 2 = 4. A step per frame would add 60.
  t.hold(Key::E);
  t.frames(30);
  t.release(Key::E);
  t.frame();
  EXPECT_NEAR(turned(), 4.0, 1e-3);
}

TEST_F(PictureFrame, the_45th_press_stands_it_at_a_quarter_turn_and_takes_the_key) {
  // 44 * 2 = 88, one step short of the quarter turn.
  presses(44);
  EXPECT_NEAR(turned(), 88.0, 1e-2);
  EXPECT_FALSE(t.flags().pictureFraim.HasKey);
  EXPECT_FALSE(key.activeSelf());
  presses(1);
  EXPECT_NEAR(turned(), 90.0, 1e-2);
  EXPECT_TRUE(t.flags().pictureFraim.HasKey);
  // Past the 45th press the picture neither turns further nor drops the key again.
  presses(3);
  EXPECT_NEAR(turned(), 90.0, 1e-2);
  EXPECT_EQ(t.count("log", "text", "Drop A KEY"), 1);
}

TEST_F(PictureFrame, presses_outside_the_volume_do_not_count) {
  // The frame after the teleport lets the volume notice that he left before the first press.
  t.teleport(player, {0, 1, 20});
  t.frame();
  presses(5);
  EXPECT_NEAR(turned(), 0.0, 1e-3);
}

// The knife in room 6, as the player reaches for it: E presses in its volume, a held E, a walk
// out and back in between.
struct KnifeCase {
  const char* name;
  const char* steps;  // p: press E, h: hold E for half a second, o: walk out, i: walk back in
  bool taken;
};

const KnifeCase kKnifeCases[] = {
    {"three_presses_leave_it", "ppp", false},
    {"the_fourth_press_takes_it", "pppp", true},
    {"a_held_key_counts_once", "pph", false},
    {"a_held_key_is_the_fourth_press", "ppph", true},
    {"presses_count_across_visits", "ppoipp", true},
    {"presses_outside_do_not_count", "ppoppppip", false},
    {"a_fifth_press_changes_nothing", "ppppp", true},
};

class Knife : public ::testing::TestWithParam<KnifeCase> {};

TEST_P(Knife, is_taken_on_the_fourth_press_in_its_volume) {
  TestGame t;
  engine::Object& volume = t.object("Volume", nullptr, {0, 1, 0});
  t.trigger(volume);
  auto& knife = t.script<PickUpKnife>(volume, "PickUpKnife");
  engine::Object& hands = t.object("Hands");
  knife.KnifeOnPlayer = hands.ref<SceneObject>(&hands);
  engine::Object& player = t.player({0, 1, 0});
  t.frame();
  EXPECT_FALSE(hands.activeSelf());
  for (const char* s = GetParam().steps; *s; ++s) {
    if (*s == 'p') t.press(Key::E);
    if (*s == 'h') t.hold(Key::E);
    if (*s == 'o') t.teleport(player, {20, 1, 0});
    if (*s == 'i') t.teleport(player, {0, 1, 0});
    *s == 'h' ? t.seconds(0.5) : t.frame();
    if (*s == 'h') t.release(Key::E);
    t.frame();
  }
  EXPECT_EQ(t.flags().PickUpKnife.HasKnife, GetParam().taken);
  EXPECT_EQ(hands.activeSelf(), GetParam().taken);
  EXPECT_EQ(t.count("log", "text", "Drop A KEY"), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, Knife, ::testing::ValuesIn(kKnifeCases), dh::test::ByName{});

}  // namespace
