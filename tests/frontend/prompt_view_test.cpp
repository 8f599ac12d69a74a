// The interaction prompt says what E does at the volume the player stands in and faces, with
// the key of the device he uses; a volume behind him, or one he is not in, says nothing.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "frontend/ui/PromptView.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

struct PromptCase {
  const char* name;
  Vec3 player;
  float yaw;  // degrees, +y turns right; 0 looks north (+z), where the door is
  InputDevice device;
  bool lockedFlag;
  bool shown;
  const char* text;
};

// A door volume 2 m across at the origin, its point at the door; the player's eye is his
// camera, which looks where he turns.
class DoorScene : public ::testing::Test {
 protected:
  test::TestGame tg;
  engine::InteractionRole* door = nullptr;
  void SetUp() override {
    engine::Object& near = tg.object("Near", nullptr, {0, 1, 0});
    tg.trigger(near, {2, 2, 2});
    door = near.addComponent(std::make_unique<engine::InteractionRole>());
    door->action = "Open";
    door->lockedFlag = "Door1Manager.DoorIsLocked";
  }
  PromptCaption at(Vec3 where, float yaw, InputDevice device, const Bindings& bindings = {}) {
    engine::Object& p = tg.player(where);
    engine::Object& eye = tg.object("Eye", &p);
    eye.addComponent(std::make_unique<engine::Camera>());
    p.setLocalRotation(fromEuler({0, yaw, 0}));
    return promptCaption(tg.world(), device, interactLabels(bindings));
  }
};

class PromptAtADoor : public DoorScene, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptAtADoor, says_what_e_does_only_for_what_he_faces) {
  const PromptCase& c = GetParam();
  tg.flags().Door1Manager.DoorIsLocked = c.lockedFlag;
  const PromptCaption got = at(c.player, c.yaw, c.device);
  EXPECT_EQ(got.shown, c.shown);
  if (c.shown) {
    EXPECT_EQ(got.text, c.text);
  }
}

const PromptCase kPromptCases[] = {
    {"facing_the_door", {0, 1, -1.2f}, 0, InputDevice::Keyboard, false, true, "E  Open"},
    {"with_a_gamepad", {0, 1, -1.2f}, 0, InputDevice::Gamepad, false, true, "X  Open"},
    {"by_touch", {0, 1, -1.2f}, 0, InputDevice::Touch, false, true, "E  Open"},
    {"locked_by_its_flag", {0, 1, -1.2f}, 0, InputDevice::Keyboard, true, true, "Locked"},
    {"the_door_behind_him", {0, 1, -1.2f}, 180, InputDevice::Keyboard, false, false, ""},
    {"along_the_wall", {0.8f, 1, -1.2f}, 90, InputDevice::Keyboard, false, false, ""},
    {"within_the_angle", {0, 1, -1.2f}, 45, InputDevice::Keyboard, false, true, "E  Open"},
    {"outside_the_volume", {0, 1, -2.0f}, 0, InputDevice::Keyboard, false, false, ""},
    {"touching_its_edge", {0, 1, -1.3f}, 0, InputDevice::Keyboard, false, true, "E  Open"},
};
INSTANTIATE_TEST_SUITE_P(Cases, PromptAtADoor, ::testing::ValuesIn(kPromptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorScene, names_the_key_and_the_button_the_player_bound_to_interact) {
  Bindings b;
  b.bindKey(Action::Interact, PhysicalKey::LeftCtrl);
  b.bindButton(Action::Interact, PadButton::RightShoulder);
  EXPECT_EQ(at({0, 1, -1.2f}, 0, InputDevice::Keyboard, b).text, "Left Ctrl  Open");
  EXPECT_EQ(at({0, 1, -1.2f}, 0, InputDevice::Gamepad, b).text, "RB  Open");
  EXPECT_EQ(at({0, 1, -1.2f}, 0, InputDevice::Touch, b).text, "E  Open")
      << "the touch button's own";
}

TEST(PromptView, a_volume_switched_off_or_a_scene_without_a_player_says_nothing) {
  test::TestGame tg;
  engine::Object& near = tg.object("Near", nullptr, {0, 1, 0});
  tg.trigger(near);
  near.addComponent(std::make_unique<engine::InteractionRole>());
  EXPECT_FALSE(promptCaption(tg.world(), InputDevice::Keyboard).shown) << "no player, no camera";
  engine::Object& p = tg.player({0, 1, -0.5f});
  tg.object("Eye", &p).addComponent(std::make_unique<engine::Camera>());
  EXPECT_TRUE(promptCaption(tg.world(), InputDevice::Keyboard).shown);
  near.setActive(false);
  EXPECT_FALSE(promptCaption(tg.world(), InputDevice::Keyboard).shown);
}

// The fifth night works no door: the shut ones are locked for good and say so when he stands at
// one and faces it, and rattle when he tries them.
TEST(PromptInTheFifthNight, a_shut_door_says_locked_and_rattles) {
  struct Case {
    const char* door;
    Vec3 standsAt;
    float yaw;
  } cases[] = {
      {"Hotel/Lobby/DoorWC", {-7, 0.92f, 1}, -90},
      {"Hotel/Lobby/Cellar", {5.5f, 0.92f, 11.9f}, 0},
      {"Hotel/Floor2/Door2", {8.8f, 4.92f, 20.5f}, -90},
      {"Hotel/Floor2/Door5", {11.2f, 4.92f, 20.5f}, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.door);
    test::TestGame tg;
    tg.useData(DH_TEST_DATA "/../../data");
    tg.load("FifthNight");
    tg.frames(3);
    engine::Object* player = tg.world().find("Player");
    ASSERT_TRUE(player);
    player->setLocalRotation(fromEuler({0, c.yaw, 0}));
    tg.teleport(*player, c.standsAt);
    tg.frames(2);
    const PromptCaption caption = promptCaption(tg.world(), InputDevice::Keyboard);
    EXPECT_TRUE(caption.shown);
    EXPECT_EQ(caption.text, "Locked");
    auto* prompt = tg.world().find("HUD/Prompt")->component<engine::AnimatorComponent>();
    EXPECT_TRUE(prompt->getBool("FadeIn")) << "the prompt shows while he stands there";
    tg.press(Key::E);
    tg.frame();
    EXPECT_EQ(tg.count("sound", "object", std::string(c.door) + "/LockedSound"), 1);
  }
}

}  // namespace
}  // namespace dh::frontend

namespace dh::frontend {
namespace {

// Every interaction of the nights, approached from 1.5 m: standing where its volume's edge is,
// facing its point, the prompt shows and says it. The player comes from the side the volume
// lies on (a door from the side of its near sensor he stands on).
struct Approach {
  const char* scene;
  const char* volume;
  Vec3 from;  // the direction he comes from, in the volume's own frame
};

class ApproachFromAfar : public ::testing::TestWithParam<Approach> {};

TEST_P(ApproachFromAfar, shows_the_prompt_at_a_step_and_a_half) {
  const Approach& a = GetParam();
  test::TestGame tg;
  tg.useData(DH_TEST_DATA "/../../data");
  tg.load(a.scene);
  tg.frames(3);
  engine::Object* player = tg.world().find("Player");
  engine::Object* volume = tg.world().find(a.volume);
  ASSERT_TRUE(player && volume);
  const auto* role = volume->component<engine::InteractionRole>();
  ASSERT_TRUE(role);
  const Vec3 target = Vec3(volume->worldMatrix() * glm::vec4(role->target, 1.0f));
  Vec3 dir = Vec3(volume->worldMatrix() * glm::vec4(a.from, 0.0f));
  dir = glm::normalize(Vec3(dir.x, 0, dir.z));
  Vec3 stand = target + dir * 1.5f;
  stand.y = player->position().y + (target.y > 3.5f ? 4.0f : 0.0f);
  // Half turned away: a glance toward it is enough.
  player->setLocalRotation(fromEuler({0, glm::degrees(std::atan2(-dir.x, -dir.z)) + 45.0f, 0}));
  tg.teleport(*player, stand);
  tg.frames(3);
  const PromptCaption caption = promptCaption(tg.world(), InputDevice::Keyboard);
  EXPECT_TRUE(caption.shown) << "at " << stand.x << " " << stand.y << " " << stand.z;
  auto* prompt = tg.world().find("HUD/Prompt")->component<engine::AnimatorComponent>();
  EXPECT_TRUE(prompt->getBool("FadeIn")) << "the night's own script shows the prompt";
}

INSTANTIATE_TEST_SUITE_P(
    Nights, ApproachFromAfar,
    ::testing::Values(Approach{"FirstNight", "Hotel/Lobby/Desk/Volume", {0, 0, -1}},
                      Approach{"FirstNight", "Hotel/Lobby/Door1/Near", {0, 0, -1}},
                      Approach{"FirstNight", "Hotel/Lobby/Door1/Near", {0, 0, 1}},
                      Approach{"FirstNight", "Hotel/Lobby/DoorWC/Near", {0, 0, -1}},
                      Approach{"FirstNight", "Hotel/Floor2/Door3/Near", {0, 0, -1}},
                      Approach{"FirstNight", "Hotel/Lobby/Cellar/Near", {0, 0, -1}},
                      Approach{"SecondNight", "Hotel/Floor2/Door2/Near", {0, 0, -1}},
                      Approach{"ThirdNight", "Hotel/Floor2/Door7/Near", {0, 0, -1}},
                      Approach{"FirstNight", "Hotel/Bathroom/Toilet", {0, 0, 1}},
                      Approach{"FirstNight", "Hotel/Floor2/Room3/Bed", {-1, 0, 0}},
                      Approach{"ThirdNight", "Night/BroomPlace", {0, 0, -1}}),
    [](const auto& info) {
      std::string name = std::string(info.param.scene) + "_" + info.param.volume;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name + (info.param.from.z > 0 ? "_from_plus_z" : "");
    });

}  // namespace
}  // namespace dh::frontend

namespace dh::frontend {
namespace {

// The hints name the key as the player bound it, on the device he uses; a name that is no
// action, or a brace left open, stays as written.
TEST(HintKeys, name_the_bound_key_of_the_device_in_use) {
  Bindings rebound;
  rebound.bindKey(Action::Next, PhysicalKey::Enter);
  rebound.bindKey(Action::Interact, PhysicalKey::F);
  rebound.bindButton(Action::Next, PadButton::RightTrigger);
  struct Case {
    const char* text;
    const Bindings* bindings;
    InputDevice device;
    const char* shown;
  };
  const Bindings plain;
  const Case cases[] = {
      {"Hold {next} to sleep through the night", &plain, InputDevice::Keyboard,
       "Hold Space to sleep through the night"},
      {"Hold {next} to sleep through the night", &rebound, InputDevice::Keyboard,
       "Hold Enter to sleep through the night"},
      {"{next} to skip", &rebound, InputDevice::Gamepad, "RT to skip"},
      {"{next} to skip", &plain, InputDevice::Gamepad, "A to skip"},
      {"hold {interact} to call out to the desk", &rebound, InputDevice::Keyboard,
       "hold F to call out to the desk"},
      {"{hold} {interact}", &plain, InputDevice::Keyboard, "{hold} E"},
      {"{next} to skip", &plain, InputDevice::Touch, "Next to skip"},
      {"{nothing} and {next", &plain, InputDevice::Keyboard, "{nothing} and {next"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withBoundKeys(c.text, *c.bindings, c.device), c.shown) << c.text;
}

// A hint for a held key says "press" to a player who chose to press instead of hold.
TEST(HintKeys, say_press_for_a_player_who_presses_instead_of_holding) {
  const char* sleep = "{Hold} {next} to sleep through the night";
  EXPECT_EQ(withHoldWord(sleep, false), "Hold {next} to sleep through the night");
  EXPECT_EQ(withHoldWord(sleep, true), "Press {next} to sleep through the night");
  EXPECT_EQ(withHoldWord("{hold} {interact} to call out, {hold} on", true),
            "press {interact} to call out, press on");
  EXPECT_EQ(withBoundKeys(withHoldWord(sleep, true), Bindings{}, InputDevice::Keyboard),
            "Press Space to sleep through the night");
}

}  // namespace
}  // namespace dh::frontend
