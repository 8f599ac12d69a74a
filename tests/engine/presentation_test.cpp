// What the player chose for the picture's motion, traced headless: flashing and the camera's
// sway change what is drawn and nothing of the story.
//
// Flashing: every light and full-screen image the scenes animate, traced frame by frame at
// 60 fps through each effect's whole run (the fourth night's failing lamps, the lamps that
// flicker when Drubo comes, the kill's red flash, the glitch, the jump scares). A large step is a
// change of a tenth of what the light or image shows at its brightest, turning back the way it
// came; with flashing reduced no signal makes more than three in any second, and the story's
// flags, loads and timings are the same either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Builtins.h"
#include "engine/World.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::test {
namespace {

using engine::Object;

constexpr double kFrame = 1.0 / 60.0;

// Steps of one brightness trace: reversals of at least a tenth of its brightest value, and the
// most of them within any one second.
int mostStepsInASecond(const std::vector<float>& trace) {
  const float top = *std::max_element(trace.begin(), trace.end());
  if (top <= 0) return 0;
  const float large = 0.1f * top;
  std::vector<size_t> steps;                     // frame of each large step
  float lo = trace.front(), hi = trace.front();  // since the last step
  int direction = 0;                             // of the last step: +1 up, -1 down
  for (size_t i = 1; i < trace.size(); ++i) {
    const float v = trace[i];
    lo = std::min(lo, v), hi = std::max(hi, v);
    if (direction >= 0 && hi - v >= large) {
      steps.push_back(i), direction = -1, lo = hi = v;
    } else if (direction <= 0 && v - lo >= large) {
      steps.push_back(i), direction = +1, lo = hi = v;
    }
  }
  int most = 0;
  for (size_t a = 0, b = 0; b < steps.size(); ++b) {
    while (steps[b] - steps[a] >= static_cast<size_t>(1.0 / kFrame)) ++a;
    most = std::max(most, static_cast<int>(b - a + 1));
  }
  return most;
}

// What a light or an image shows: its intensity, or its alpha times its colour's luminance.
float brightnessOf(const Object& o) {
  if (auto* l = o.component<engine::Light>()) return l->intensity;
  if (auto* i = o.component<engine::Image>())
    return i->color.a * (0.2126f * i->color.r + 0.7152f * i->color.g + 0.0722f * i->color.b);
  return -1;
}

struct Effect {
  const char* name;
  const char* scene;
  const char* param;  // set true on every animator that has it; empty: the scene's own
  double seconds;
};

const Effect kEffects[] = {
    {"the_fourth_nights_lamps", "ForthNight", "", 12},
    {"lamps_when_drubo_comes", "NightMare2", "LightF", 6},
    {"the_glitch", "ForthNight", "Glich", 4},
    {"the_kill", "SecondNight", "Attack", 4},
    {"the_first_jump_scare", "JumpScare", "", 3},
    {"the_second_jump_scare", "JumpScare 1", "", 3},
    {"the_first_nightmare", "NightMare1", "", 12},
};

struct FlashRun {
  int most = 0;            // large steps in a second, of the worst signal
  std::string worst;       // its object
  std::string storyTrace;  // loads and logs, to hold the story the same either way
};

FlashRun trace(const Effect& e, bool reduce) {
  TestGame g;
  g.useData(DH_TEST_DATA "/../../data");
  g.game().presentation().reduceFlashing = reduce;
  g.load(e.scene);
  g.frame(kFrame);  // the scene's scripts start (the knife starts out of his hands)
  if (*e.param)
    for (engine::AnimatorComponent* a : g.world().animators())
      if (a->params.count(e.param)) {
        // The effect as the story shows it: the knife in his hands, the screen over the view.
        for (SceneObject* o = &a->owner(); o; o = o->parent()) o->setActive(true);
        a->setBool(e.param, true);
      }
  // Keyed by name and address while the object lives: an object destroyed mid-run and another
  // made at its address are two traces.
  std::map<std::pair<std::string, const Object*>, std::vector<float>> traces;
  const int frames = static_cast<int>(e.seconds / kFrame);
  for (int f = 0; f < frames && g.game().pendingScene().empty(); ++f) {
    g.frame(kFrame);
    for (Object* o : g.world().allObjects())
      if (o->activeInHierarchy() && brightnessOf(*o) >= 0)
        traces[{o->name(), o}].push_back(brightnessOf(*o));
  }
  FlashRun r;
  for (auto& [o, t] : traces) {
    const int most = mostStepsInASecond(t);
    if (most > r.most) r.most = most, r.worst = o.first;
  }
  for (const auto& ev : g.game().trace().events()) {
    if (ev.event == "sound") continue;  // what the story says and loads, not what it plays
    r.storyTrace += std::to_string(ev.frame) + " " + ev.event;
    for (const auto& [k, v] : ev.fields) r.storyTrace += " " + k + "=" + v;
    r.storyTrace += "\n";
  }
  return r;
}

class Flashing : public ::testing::TestWithParam<Effect> {};

TEST_P(Flashing, reduced_it_steps_at_most_three_times_a_second_and_the_story_is_unchanged) {
  const FlashRun full = trace(GetParam(), false), reduced = trace(GetParam(), true);
  std::printf("%s: %d large steps a second at most as designed (%s), %d reduced (%s)\n",
              GetParam().name, full.most, full.worst.c_str(), reduced.most, reduced.worst.c_str());
  EXPECT_LE(reduced.most, 3) << reduced.worst;
  EXPECT_EQ(reduced.storyTrace, full.storyTrace);
}

INSTANTIATE_TEST_SUITE_P(Effects, Flashing, ::testing::ValuesIn(kEffects), ByName{});

// The measure itself: a lamp blinking four times a second is caught, a slow swell is not.
TEST(Flashing, the_measure_counts_reversals_not_slopes) {
  std::vector<float> blink, swell;
  for (int f = 0; f < 240; ++f) {
    blink.push_back((f / 8) % 2 ? 1.0f : 0.2f);  // 3.75 on-off cycles a second
    swell.push_back(0.6f + 0.4f * static_cast<float>(std::sin(f * kFrame * 3.14159)));
  }
  EXPECT_GE(mostStepsInASecond(blink), 7);
  EXPECT_LE(mostStepsInASecond(swell), 2);
}

// The camera's sway: walking the first night's lobby, the camera bobs on its body unless the
// player switched it off; the body walks the same way either way.
TEST(CameraSway, off_the_camera_rides_still_on_a_body_that_walks_the_same) {
  struct Walk {
    float lowest = 1e9f, highest = -1e9f;
    Vec3 body;
  };
  auto walk = [](bool sway) {
    TestGame g;
    g.useData(DH_TEST_DATA "/../../data");
    g.game().presentation().cameraMotion = sway;
    g.load("FirstNight");
    g.seconds(1.0);
    g.hold(Key::W);
    Walk w;
    Object* cam = nullptr;
    for (Object* o : g.world().allObjects())
      if (o->component<engine::Camera>() && o->activeInHierarchy()) cam = o;
    for (int f = 0; f < 90 && cam; ++f) {
      g.frame(kFrame);
      w.lowest = std::min(w.lowest, cam->localPosition().y);
      w.highest = std::max(w.highest, cam->localPosition().y);
    }
    for (Object* o : g.world().allObjects())
      if (o->tag() == "Player") w.body = o->position();
    return w;
  };
  const Walk swaying = walk(true), still = walk(false);
  EXPECT_GT(swaying.highest - swaying.lowest, 0.02f) << "the walking camera bobs";
  EXPECT_LT(still.highest - still.lowest, 1e-4f) << "switched off, it does not";
  EXPECT_EQ(swaying.body, still.body);
}

}  // namespace
}  // namespace dh::test
