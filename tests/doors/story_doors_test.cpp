// The doors with a story of their own: the body bag behind door 3, the bathroom door that
// reveals Drubo once the outburst has armed it, the door that never opens and the lucky door.
#include "doors/BathroomDoor.h"
#include "doors/BodyBagDoor.h"
#include "doors/DoorTestRig.h"
#include "doors/LockedDoors.h"

namespace {

using namespace dh;
using dh::doortest::DoorRig;

// Frames until game time reaches `time`; bounded, since an ending may stop time.
void runUntil(test::TestGame& t, double time) {
  // Stops on the first frame whose clock is at or past the target, so it may overshoot by part of
  // a frame. That is why the checks below stand 0.05 s either side of an expected moment, such as
  // 1.45 and 1.55 around 1.5.
  for (int i = 0; i < 10000 && t.game().clock().time < time; ++i) t.frame();
}

// Adverts and load requests since `from`, in the order they happened.
std::vector<std::string> adsAndLoads(test::TestGame& t, size_t from) {
  std::vector<std::string> out;
  const auto& events = t.game().trace().events();
  for (size_t i = from; i < events.size(); ++i) {
    // An advert is listed by its call alone and a load with "load " before the scene name, so one
    // vector comparison checks both what happened and which came first.
    if (events[i].event == "ad") out.push_back(*events[i].field("call"));
    if (events[i].event == "load-request") out.push_back("load " + *events[i].field("name"));
  }
  return out;
}

// ---- door 3's body bag ----

class BodyBag : public ::testing::TestWithParam<bool> {};

// The parameter is true for a player leaving the room. The rig's approach() takes the opposite
// sense, true for entering, hence the negation further down.
TEST_P(BodyBag, drops_only_when_the_player_steps_out_of_his_room) {
  const bool exiting = GetParam();
  DoorRig r;
  auto* door = r.door<doors::Door3Manager>("Door3Manager");
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(r.sensors("CheckIfCloseDoorCollider3", "EnterCollider3", "ExitCollider3"));
  auto& bag = r.t.object("BodyBag", nullptr, {0, 3, 2});
  auto& drop = r.t.animator(bag);  // the drop animation sits on the bag itself
  // The references must be wired before the first frame, since that frame runs the door's start,
  // which hides the bag.
  door->BodyBagObject = test::wire(bag);
  door->BodyBagAnimator = test::wire<Animator>(drop);
  r.t.frame();
  EXPECT_FALSE(bag.activeSelf()) << "hidden from scene start";

  r.approach(!exiting);
  r.press(Key::E);

  // Three seconds outlast the 2 s removal delay, so a bag dropped by mistake would be gone by now.
  // The ASSERT comes first because `bag` may only be read while the object still exists.
  if (!exiting) {
    r.t.seconds(3);
    ASSERT_TRUE(door->BodyBagObject);
    EXPECT_FALSE(bag.activeSelf());
    EXPECT_FALSE(drop.getBool("Startt"));
    return;
  }
  EXPECT_TRUE(bag.activeSelf());
  EXPECT_TRUE(drop.getBool("Startt"));
  // The two waits bracket the removal: 1.9 s is just short of 2 s, and 2.1 s in total is just past
  // it. From there on only the door's reference is asked, as it turns false with the object while
  // `bag` would dangle.
  r.t.seconds(1.9);
  EXPECT_TRUE(door->BodyBagObject);
  r.t.seconds(0.2);
  EXPECT_FALSE(door->BodyBagObject) << "removed 2 s after the drop";

  // Later exits find no bag and drop nothing.
  r.walkAway();
  r.approach(false);
  r.press(Key::E);
  // Long enough for a second removal to come due, so the empty reference is exercised through the
  // whole sequence. The two openings counted are the first exit and this one.
  r.t.seconds(2.5);
  EXPECT_TRUE(r.openedOut());
  EXPECT_EQ(r.openings(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Door3Manager, BodyBag, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "exiting" : "entering"; });

// ---- the bathroom door's hook ----

struct HookCase {
  const char* name;
  bool armed;  // WTF.DruboShouldBebehindTheDoorNow
  bool exiting;
  bool druboWired;
  // Expected outcome: true exactly when the case is both armed and exiting. Whether Drubo is wired
  // makes no difference to it.
  bool fires;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HookCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class BathroomHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(BathroomHook, opening_from_inside_once_armed_leads_to_the_fifth_night) {
  const HookCase& c = GetParam();
  DoorRig r;
  auto* door = r.door<doors::DoorWCManager>("DoorWCManager");
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(r.sensors("CheckIfCloseDoorColliderWC", "EnterColliderWC", "ExitColliderWC"));
  auto& black = r.t.object("BlackImage");
  auto& drubo = r.t.object("Druboy");
  auto& punch = r.t.sound(r.t.object("Punch"));
  // Hidden by the test itself, so a black screen seen later can only have been switched on after
  // the door opened.
  black.setActive(false);
  door->BlackImage = test::wire(black);
  door->punchSound = test::wire<SoundSource>(punch);
  if (c.druboWired) door->Druboy = test::wire(drubo);
  r.t.frame();
  EXPECT_EQ(drubo.activeSelf(), !c.druboWired) << "hidden on scene start when wired";
  // Written after the scene-start frame, so no start hook can overwrite the values of the case.
  r.t.flags().DoorWCManager.DoorIsLocked = false;
  r.t.flags().WTF.DruboShouldBebehindTheDoorNow = c.armed;
  r.approach(!c.exiting);
  // Everything traced before the press is skipped, so only adverts and loads that follow it are
  // compared.
  const size_t mark = r.t.game().trace().events().size();

  r.press(Key::E);
  // All later moments are counted from this one reading, so the overshoot of one wait does not add
  // to the next.
  const double opened = r.t.game().clock().time;

  EXPECT_EQ(r.openedOut(), c.exiting) << "the door opens as usual either way";
  // Six seconds go past the last step of the firing sequence, the load at about 4.5 s, so an
  // effect that was merely late would still be caught.
  if (!c.fires) {
    r.t.seconds(6);
    EXPECT_FALSE(r.t.flags().CharacterControler.StopW);
    EXPECT_EQ(punch.playSerial, 0u);
    EXPECT_FALSE(black.activeSelf());
    EXPECT_FALSE(r.t.game().audioPaused());
    EXPECT_TRUE(adsAndLoads(r.t, mark).empty());
    return;
  }
  // Holds without wiring too: an unwired Drubo was not hidden at scene start and is simply still
  // active.
  EXPECT_EQ(drubo.activeSelf(), true);
  EXPECT_TRUE(r.t.flags().CharacterControler.StopW);
  EXPECT_EQ(punch.playSerial, 1u);

  runUntil(r.t, opened + 1.45);
  EXPECT_FALSE(black.activeSelf());
  EXPECT_FALSE(r.t.game().audioPaused());
  runUntil(r.t, opened + 1.55);
  EXPECT_TRUE(black.activeSelf());
  EXPECT_TRUE(r.t.game().audioPaused());

  // The black screen came at about 1.5 s and the load is due some 3 s later, at about 4.5 s. Just
  // before that there must be no advert yet either.
  runUntil(r.t, opened + 4.45);
  EXPECT_TRUE(r.t.game().audioPaused()) << "silent until the load";
  EXPECT_TRUE(adsAndLoads(r.t, mark).empty());
  runUntil(r.t, opened + 4.55);  // the scene is replaced: its objects are gone
  EXPECT_EQ(adsAndLoads(r.t, mark), (std::vector<std::string>{"interstitial", "load FifthNight"}));
  EXPECT_EQ(r.t.game().sceneName(), "FifthNight");
  // A load by itself leaves paused audio paused, so the sound must have been resumed on the way
  // into the new scene.
  EXPECT_FALSE(r.t.game().audioPaused());
}

// The two cases that must not fire each differ from the first in one condition, so each shows that
// its condition is needed on its own.
INSTANTIATE_TEST_SUITE_P(DoorWCManager, BathroomHook,
                         ::testing::Values(HookCase{"armed_exiting", true, true, true, true},
                                           HookCase{"armed_exiting_without_drubo", true, true,
                                                    false, true},
                                           HookCase{"armed_entering", true, false, true, false},
                                           HookCase{"unarmed_exiting", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the door that never opens, and the lucky door ----

TEST(JustLocked, rattles_on_each_press_while_the_player_stands_before_it) {
  DoorRig r;
  // The script sits on the same object as the trigger volume, so it receives that volume's
  // contacts.
  auto& volume = r.t.object("CellarDoor", nullptr, doortest::kAtDoor);
  r.t.trigger(volume, {4, 2, 2});
  auto& door = r.t.script<doors::JustLocked>(volume, "JustLocked");
  door.LockSound = test::wire<SoundSource>(r.lockedSound);
  door.E_UiLocked = test::wire<Animator>(r.prompt);
  r.t.frame();
  r.press(Key::E);
  EXPECT_EQ(r.rattles(), 0u) << "pressed away from the door";

  // The teleport only counts once a frame has passed and the trigger has reported the player, so
  // the frame must come before the press.
  r.t.teleport(r.player, doortest::kAtDoor);
  r.t.frame();
  EXPECT_TRUE(r.promptShown());
  r.press(Key::E);
  r.press(Key::E);
  EXPECT_EQ(r.rattles(), 2u);

  r.walkAway();
  EXPECT_FALSE(r.promptShown());
  r.press(Key::E);
  EXPECT_EQ(r.rattles(), 2u);
}

TEST(LuckDoorCollider, once_armed_greets_scares_and_ends_the_game_frozen_and_silent) {
  DoorRig r;
  auto& volume = r.t.object("LuckyDoor", nullptr, doortest::kAtDoor);
  r.t.trigger(volume, {4, 2, 2});
  auto& door = r.t.script<doors::LuckDoorCollider>(volume, "LuckDoorCollider");
  auto& hello = r.t.sound(r.t.object("Hello"));
  auto& scream = r.t.sound(r.t.object("Scream"));
  auto& head = r.t.object("DruboHead");
  door.OhHelloThere = test::wire<SoundSource>(hello);
  door.JumpScare = test::wire<SoundSource>(scream);
  door.DruboHeadJumpscare = test::wire(head);
  // Set before the first frame on purpose, to show that the door's start clears an arming left
  // over from an earlier scene.
  r.t.flags().LuckDoorCollider.CanLock = true;
  r.t.frame();
  EXPECT_FALSE(r.t.flags().LuckDoorCollider.CanLock) << "disarmed at every scene start";
  EXPECT_FALSE(head.activeSelf());

  r.t.teleport(r.player, doortest::kAtDoor);
  r.t.frame();
  // The player has to leave again, or the next teleport would not be a fresh entry into the
  // volume.
  r.walkAway();
  EXPECT_EQ(hello.playSerial, 0u) << "a disarmed door does nothing";

  r.t.flags().LuckDoorCollider.CanLock = true;
  r.t.teleport(r.player, doortest::kAtDoor);
  r.t.frame();
  const double greeted = r.t.game().clock().time;
  const size_t mark = r.t.game().trace().events().size();
  EXPECT_EQ(hello.playSerial, 1u);
  r.walkAway();  // leaving does not stop what has begun

  runUntil(r.t, greeted + 1.55);
  EXPECT_EQ(scream.playSerial, 1u);
  EXPECT_TRUE(r.t.flags().CharacterControler.JumpScare);
  EXPECT_TRUE(head.activeSelf());
  EXPECT_TRUE(adsAndLoads(r.t, mark).empty());

  // The end is due about 5.5 s after the greeting. The last step uses a fixed 0.1 s because the
  // ending stops game time: runUntil would spin through its 10000 frames if the clock froze short
  // of its target.
  runUntil(r.t, greeted + 5.45);
  EXPECT_TRUE(adsAndLoads(r.t, mark).empty());
  r.t.seconds(0.1);
  EXPECT_EQ(adsAndLoads(r.t, mark), (std::vector<std::string>{"interstitial", "load FinishGame"}));
  EXPECT_EQ(r.t.game().sceneName(), "FinishGame");
  // Time scale and audio pause both survive a load, so the new scene begins frozen and silent,
  // unlike the bathroom ending, where sound is back.
  EXPECT_EQ(r.t.game().clock().timeScale, 0.0f);
  EXPECT_TRUE(r.t.game().audioPaused());
}

}  // namespace
