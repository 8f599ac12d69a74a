// Drubo's pose as the renderer works it out: his head and pupils turn to the viewer, his jaw
// works only while his line is on screen (wider when he shouts), his limbs swing harder and
// faster the faster he goes, and none of it is ever written back into the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Builtins.h"
#include "frontend/render/FigurePose.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

// ---- the pieces ----

struct LookCase {
  const char* what;
  Vec3 target;  // in the head's (or eye's) frame: x right, y up, z ahead
  float yawSign, pitchSign;
};

class LookingAt : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookingAt, the_head_and_the_pupils_turn_toward_the_target) {
  const LookCase& c = GetParam();
  const Vec2 turn = headTurn(c.target);
  const Vec2 shift = pupilShift(c.target, 0.02f);
  EXPECT_EQ(turn.x > 0.5f ? 1.0f : turn.x < -0.5f ? -1.0f : 0.0f, c.yawSign);
  EXPECT_EQ(turn.y > 0.5f ? 1.0f : turn.y < -0.5f ? -1.0f : 0.0f, c.pitchSign);
  // The pupil goes right for a target on the right and up for one above (+pitch looks down).
  EXPECT_EQ(shift.x > 1e-4f ? 1.0f : shift.x < -1e-4f ? -1.0f : 0.0f, c.yawSign);
  EXPECT_EQ(shift.y > 1e-4f ? 1.0f : shift.y < -1e-4f ? -1.0f : 0.0f, -c.pitchSign);
  EXPECT_LE(glm::length(shift), 0.02f + 1e-6f) << "the pupil stays in its eye";
  // Turned, he faces the target more squarely than before, whatever the neck allows.
  const Vec3 facing =
      rotate(axisAngle({0, 1, 0}, turn.x) * axisAngle({1, 0, 0}, turn.y), {0, 0, 1});
  const Vec3 toward = glm::normalize(c.target);
  EXPECT_GE(glm::dot(facing, toward), toward.z - 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Targets, LookingAt,
                         ::testing::Values(LookCase{"ahead", {0, 0, 3}, 0, 0},
                                           LookCase{"right", {2, 0, 3}, 1, 0},
                                           LookCase{"left", {-2, 0, 3}, -1, 0},
                                           LookCase{"below", {0, -1.5f, 3}, 0, 1},
                                           LookCase{"above", {0, 1.5f, 3}, 0, -1},
                                           LookCase{"right and below", {1, -1, 2}, 1, 1}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(HeadTurn, is_held_by_the_neck_and_does_not_follow_what_is_behind_him) {
  const Vec2 side = headTurn({5, 0, 0.1f});
  EXPECT_GT(side.x, 45.0f);
  EXPECT_LE(side.x, 60.0f) << "a thick neck turns only so far";
  EXPECT_LE(headTurn({0, 5, 0.1f}).y, 0.0f);
  EXPECT_GE(headTurn({0, 5, 0.1f}).y, -15.0f) << "he barely looks up";
  EXPECT_EQ(headTurn({0.3f, 0, -3}), Vec2(0, 0)) << "behind him: he faces ahead";
  EXPECT_EQ(headTurn({0, 0, 0}), Vec2(0, 0));
}

struct SpeechCase {
  const char* what;
  const char* line;
  bool showing;
  Speech speech;
};

class Lines : public ::testing::TestWithParam<SpeechCase> {};

TEST_P(Lines, are_spoken_shouted_or_silent) {
  EXPECT_EQ(speechOf(GetParam().line, GetParam().showing), GetParam().speech);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Lines,
    ::testing::Values(SpeechCase{"a_greeting", "Oh hello there! Welcome!", true, Speech::Speaking},
                      SpeechCase{"a_shout", "SUREE!!", true, Speech::Shouting},
                      SpeechCase{"a_shouted_sentence", "GET OUT OF MY HOTEL", true,
                                 Speech::Shouting},
                      SpeechCase{"a_short_capital_word", "OK then", true, Speech::Speaking},
                      SpeechCase{"a_line_not_shown", "Oh hello there!", false, Speech::Silent},
                      SpeechCase{"an_ellipsis_alone", "\xE2\x80\xA6", true, Speech::Silent},
                      SpeechCase{"an_empty_line", "", true, Speech::Silent}),
    [](const auto& info) { return std::string(info.param.what); });

// The widest and narrowest the jaw gets over a few seconds of one kind of speech.
Vec2 jawRange(Speech s, float gape) {
  Vec2 range(1e9f, -1e9f);
  for (int i = 0; i < 600; ++i) {
    const float j = jawOpening(s, gape, 10.0 + i / 120.0);
    range = {std::min(range.x, j), std::max(range.y, j)};
  }
  return range;
}

TEST(Jaw, opens_only_while_his_line_shows_and_wider_when_he_shouts) {
  EXPECT_EQ(jawRange(Speech::Silent, 0), Vec2(0, 0)) << "silent, the mouth stays shut";
  const Vec2 speaking = jawRange(Speech::Speaking, 0), shouting = jawRange(Speech::Shouting, 0);
  EXPECT_GT(speaking.y - speaking.x, 0.2f) << "speaking, it works open and shut";
  EXPECT_GT(speaking.y, 0.3f);
  EXPECT_GT(shouting.y, speaking.y * 1.5f);
  EXPECT_LE(shouting.y, 1.0f);
  const Vec2 gaping = jawRange(Speech::Silent, 1);
  EXPECT_GT(gaping.x, 0.8f) << "a jump scare holds it wide open";
  EXPECT_LE(gaping.y, 1.0f);
}

// Degrees of swing and radians of cycle over one second at a steady speed.
std::pair<float, float> oneSecondAt(float speed) {
  Gait g;
  float travelled = 0;
  for (int i = 0; i < 60; ++i) {
    const float before = g.phase;
    g = stepGait(g, speed / 60.0f, 1.0f / 60.0f, 1.5f);
    travelled += std::fmod(g.phase - before + 6.2831853f, 6.2831853f);
  }
  return {legSwing(g.speed), travelled};
}

TEST(Gait, swings_harder_and_faster_the_faster_he_goes_and_not_at_all_standing) {
  const auto [still, stillCycle] = oneSecondAt(0);
  const auto [walk, walkCycle] = oneSecondAt(1);
  const auto [run, runCycle] = oneSecondAt(7.2f);
  EXPECT_EQ(still, 0.0f);
  EXPECT_EQ(stillCycle, 0.0f);
  EXPECT_GT(walk, 10.0f) << "a slow walk reads as a walk";
  EXPECT_GT(run, walk * 1.8f);
  EXPECT_GT(runCycle, walkCycle * 2.0f);
  EXPECT_GT(armSwing(7.2f), armSwing(1.0f));
  // A paused game (no time) moves nothing.
  const Gait g{1.0f, 3.0f};
  const Gait paused = stepGait(g, 0.0f, 0.0f, 1.5f);
  EXPECT_EQ(paused.phase, g.phase);
  EXPECT_EQ(paused.speed, g.speed);
}

// ---- the poser on a small figure ----

class PosedFigure : public ::testing::Test {
 protected:
  void SetUp() override {
    camera = &tg.object("Camera", nullptr, {0, 1.7f, -4});
    camera->addComponent(std::make_unique<engine::Camera>());
    root = &tg.object("Drubo");
    figure = root->addComponent(std::make_unique<engine::FigureRole>());
    figure->head = "Head";
    figure->pupilLeft = "Head/Pupil";
    figure->jaw = "Head/Jaw";
    figure->armLeft = "Arm";
    figure->voice = "/HUD/Line";
    // He faces the camera (-z) as he does at the desk.
    root->setLocalRotation(fromEuler({0, 180, 0}));
    head = &tg.object("Head", root, {0, 2.4f, 0});
    pupil = &tg.object("Pupil", head, {0, 0.05f, 0.3f});
    jaw = &tg.object("Jaw", head, {0, -0.1f, 0});
    arm = &tg.object("Arm", root, {-0.7f, 1.9f, 0});
    tg.object("Hand", arm, {0, -1, 0});
    line = &tg.object("Line", &tg.object("HUD"));
    tg.label(*line).setText("Oh hello there!");
    line->setActive(false);
  }
  // Where a part's pose puts its origin and its forward direction.
  Vec3 at(const engine::Object& o) const { return Vec3(poser.worldMatrix(o)[3]); }
  Vec3 ahead(const engine::Object& o) const {
    return glm::normalize(Vec3(poser.worldMatrix(o)[2]));
  }
  // Frames of the game, the figure posed after each as the window does.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      tg.frame();
      poser.update(tg.world(), tg.game().clock().time);
    }
  }

  test::TestGame tg;
  FigurePoser poser;
  engine::Object *camera{}, *root{}, *head{}, *pupil{}, *jaw{}, *arm{}, *line{};
  engine::FigureRole* figure{};
};

TEST_F(PosedFigure, the_head_and_pupils_follow_the_viewer_round) {
  camera->setLocalPosition({2.5f, 1.7f, -3});  // to his left, as he faces
  play(90);
  const Vec3 toCamera = glm::normalize(camera->position() - at(*head));
  EXPECT_GT(glm::dot(ahead(*head), toCamera), glm::dot(head->forward(), toCamera) + 0.05f)
      << "the head turned toward the viewer";
  // Seen in the head's own posed frame, the pupil moved toward the viewer's side.
  const Vec3 pupilInHead = Vec3(glm::inverse(poser.worldMatrix(*head)) * Vec4(at(*pupil), 1.0f)) -
                           pupil->localPosition();
  const Vec3 cameraInHead =
      Vec3(glm::inverse(poser.worldMatrix(*head)) * Vec4(camera->position(), 1));
  EXPECT_GT(pupilInHead.x * cameraInHead.x, 0.0f);
}

// A pursuer who has caught the viewer is not drawn from inside his own body: within
// `hideWithin` across the floor his parts are hidden, beyond it they are drawn; without it, never.
TEST_F(PosedFigure, a_figure_the_viewer_stands_too_near_is_hidden) {
  struct Case {
    float hideWithin, cameraZ;
    bool hidden;
  } cases[] = {{2.0f, -4.0f, false}, {2.0f, -1.5f, true}, {0.0f, -0.5f, false}};
  for (const Case& c : cases) {
    figure->hideWithin = c.hideWithin;
    camera->setLocalPosition({0, 1.7f, c.cameraZ});
    play(2);
    EXPECT_EQ(poser.hidden(*head), c.hidden) << c.hideWithin << " m, viewer at " << c.cameraZ;
    EXPECT_EQ(poser.hidden(*arm), c.hidden) << c.hideWithin << " m, viewer at " << c.cameraZ;
  }
}

TEST_F(PosedFigure, the_jaw_moves_only_while_his_line_shows) {
  auto jawTurn = [&] {
    return glm::degrees(std::acos(std::clamp(glm::dot(ahead(*jaw), ahead(*head)), -1.0f, 1.0f)));
  };
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    play(1);
    widest = std::max(widest, jawTurn());
  }
  EXPECT_LT(widest, 0.01f) << "no line, no movement";
  line->setActive(true);
  for (int i = 0; i < 60; ++i) {
    play(1);
    widest = std::max(widest, jawTurn());
  }
  EXPECT_GT(widest, 8.0f);
}

TEST_F(PosedFigure, limbs_swing_with_his_speed_and_nothing_is_written_back) {
  const Vec3 restPosition = arm->localPosition();
  const Quat restRotation = arm->localRotation();
  auto swingOver = [&](float speed) {
    float most = 0;
    for (int i = 0; i < 120; ++i) {
      root->setLocalPosition(root->localPosition() + Vec3(0, 0, -speed / 60.0f));
      play(1);
      const Vec3 hand = at(*arm->children()[0]) - at(*arm);
      most = std::max(most, std::abs(glm::degrees(std::atan2(hand.z, -hand.y))));
    }
    return most;
  };
  const float walking = swingOver(1.0f), running = swingOver(7.2f);
  EXPECT_GT(walking, 8.0f);
  EXPECT_GT(running, walking * 1.5f);
  // The pose lives in the poser alone: the world's parts keep their own transforms.
  const uint64_t clock = engine::Object::transformClock();
  poser.update(tg.world(), tg.game().clock().time + 0.5);
  EXPECT_EQ(engine::Object::transformClock(), clock);
  EXPECT_EQ(arm->localPosition(), restPosition);
  EXPECT_EQ(arm->localRotation(), restRotation);
}

TEST_F(PosedFigure, with_no_camera_switched_off_or_fallen_nothing_is_posed) {
  root->setActive(false);
  play(2);
  EXPECT_FALSE(poser.posed(*arm));
  EXPECT_EQ(poser.worldMatrix(*arm), arm->worldMatrix());
  root->setActive(true);
  play(1);
  EXPECT_TRUE(poser.posed(*arm));
  root->setLocalRotation(fromEuler({38, 180, 6}));  // the knife's blow knocks him over
  play(1);
  EXPECT_FALSE(poser.posed(*arm)) << "fallen, he lies still";
  root->setLocalRotation(fromEuler({0, 180, 0}));
  camera->setActive(false);
  play(1);
  EXPECT_FALSE(poser.posed(*arm));
}

// The chase as the game plays it: once he is let loose and runs at the player, his arms pump.
TEST(PosedChase, drubo_runs_with_his_arms_swinging) {
  test::TestGame tg;
  tg.useData(DH_DATA_DIR);
  tg.load("NightMare2");
  FigurePoser poser;
  engine::Object* runner = tg.world().find("Night/DruboRunning/Figure");
  ASSERT_NE(runner, nullptr);
  engine::Object* arm = runner->findPath("ArmLeft");
  ASSERT_NE(arm, nullptr);
  float most = 0;
  for (int i = 0; i < 60 * 13; ++i) {
    tg.frame();
    if (tg.game().sceneName() != "NightMare2") break;  // caught: his figure is gone
    poser.update(tg.world(), tg.game().clock().time);
    if (!poser.posed(*arm)) continue;
    const glm::mat4 local = glm::inverse(poser.worldMatrix(*runner)) * poser.worldMatrix(*arm);
    const Vec3 down = glm::normalize(Vec3(local * Vec4(0, -1, 0, 0)));
    most = std::max(most, std::abs(glm::degrees(std::asin(std::clamp(down.z, -1.0f, 1.0f)))));
  }
  EXPECT_GT(most, 25.0f);
}

}  // namespace
}  // namespace dh::frontend
