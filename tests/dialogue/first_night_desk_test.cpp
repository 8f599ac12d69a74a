// The first night's desk: the check-in, when Space may pass a line, the room reminder's temper,
// and the way to the bathroom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/ColliderTable.h"
#include "dialogue/DeskRig.h"
#include "support/CaseName.h"

namespace {

using namespace dh;
using dh::test::TestGame;

using test::kAtDesk;
using test::kLobby;

const std::string kGreeting = "Oh hello there! Welcome! to Drubo's hotel how can I help you?";
const std::string kAskRoom = "Hi, Can I get a room for 5 nights, please?";
const std::string kRoomAnswer = "Sure!, we have an empty room on the second floor";
const std::string kRoomReminder = "I said we have an empty room on the second floor!";
const std::string kAskBathroom = "Excuse me...Where is the bathroom?";
const std::string kBathroomAnswer = "The bathroom is the first door on your left side.";
const std::string kBathroomAgain = "I said the toilet is behind you!";

struct FirstNightDesk : ::testing::Test, test::DeskRig {
  ColliderTable& desk = t.script<ColliderTable>(deskObject, "ColliderTable");

  FirstNightDesk() { wireDesk(desk); }

  Flags& flags() { return t.flags(); }
  bool held() { return flags().CharacterControler.StopW; }

  // Walks up, talks the check-in through and waits for the calls it left to run out.
  void checkIn() {
    walkIn();
    pressE();
    t.seconds(0.5);
    for (int i = 0; i < 3; ++i) space();
    t.seconds(0.5);
  }
  // Drubo speaks and the player's group is hidden.
  bool druboSpeaks(const std::string& line) {
    return subtitle.activeSelf() && druboGroup.activeSelf() && !playerGroup.activeSelf() &&
           druboText.text() == line;
  }
  bool playerSpeaks(const std::string& line) {
    return subtitle.activeSelf() && playerGroup.activeSelf() && !druboGroup.activeSelf() &&
           playerText.text() == line;
  }
  bool closed() {
    return desk.subN == 0 && !subtitle.activeSelf() && !druboGroup.activeSelf() && !held() &&
           promptShown();
  }
};

TEST_F(FirstNightDesk, scene_start_resets_what_the_night_needs_fresh) {
  flags().BoxTaskManager.DruboLetYou = true;
  flags().ColliderTable.DoNothing = true;
  flags().ColliderTable.speacked = true;
  subtitle.setActive(true);
  t.frame();
  EXPECT_FALSE(flags().BoxTaskManager.DruboLetYou);
  EXPECT_FALSE(flags().ColliderTable.DoNothing);
  EXPECT_FALSE(flags().ColliderTable.speacked);
  EXPECT_TRUE(flags().CharacterControler.CanS);
  EXPECT_FALSE(subtitle.activeSelf());
  EXPECT_FALSE(druboGroup.activeSelf());
  EXPECT_FALSE(playerGroup.activeSelf());
}

TEST_F(FirstNightDesk, the_volume_shows_the_prompt_and_forbids_sprinting_until_left) {
  walkIn();
  EXPECT_TRUE(promptShown());
  EXPECT_FALSE(flags().CharacterControler.CanS);
  EXPECT_TRUE(flags().CharacterControler.NormalWalking);
  pressE();  // hides the prompt; leaving must restore sprinting all the same
  walkOut();
  EXPECT_FALSE(promptShown());
  EXPECT_TRUE(flags().CharacterControler.CanS);
  EXPECT_FALSE(desk.IsInside);
  EXPECT_EQ(desk.subN, 1);  // leaving leaves the talk as it was
}

TEST_F(FirstNightDesk, check_in_holds_the_player_then_unlocks_door_one_and_lets_him_go) {
  flags().Door1Manager.DoorIsLocked = true;
  walkIn();
  pressE();
  EXPECT_TRUE(druboSpeaks(kGreeting));
  EXPECT_TRUE(held());
  EXPECT_FALSE(promptShown());
  EXPECT_TRUE(desk.IsDone);
  t.seconds(0.5);
  space();
  EXPECT_TRUE(playerSpeaks(kAskRoom));
  space();
  EXPECT_TRUE(druboSpeaks(kRoomAnswer));
  EXPECT_TRUE(flags().Door1Manager.DoorIsLocked);
  space();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(flags().Door1Manager.DoorIsLocked);
  EXPECT_TRUE(flags().ColliderTable.speacked);
  EXPECT_FALSE(desk.IsDone);
  EXPECT_FALSE(desk.SpamStoper);
  // The greeting is logged on every frame it shows, never after.
  const int logged = t.count("log", "text", "intracted");
  EXPECT_GT(logged, 20);
  t.frames(10);
  EXPECT_EQ(t.count("log", "text", "intracted"), logged);
}

TEST_F(FirstNightDesk, e_during_the_check_in_changes_nothing) {
  walkIn();
  pressE();
  t.seconds(0.5);
  space();
  pressE();
  EXPECT_EQ(desk.subN, 2);
  EXPECT_TRUE(playerSpeaks(kAskRoom));
}

// When, after E, a first Space press passes the greeting: never before the greeting's 0.4 s.
struct GreetingWait {
  double seconds;
  bool passes;
};

class GreetingSkip : public FirstNightDesk, public ::testing::WithParamInterface<GreetingWait> {};

TEST_P(GreetingSkip, the_first_press_passes_the_greeting_only_after_its_delay) {
  walkIn();
  pressE();
  t.seconds(GetParam().seconds);
  space();
  EXPECT_EQ(desk.subN, GetParam().passes ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, GreetingSkip,
                         ::testing::Values(GreetingWait{0.0, false}, GreetingWait{0.2, false},
                                           GreetingWait{0.37, false}, GreetingWait{0.43, true},
                                           GreetingWait{2.0, true}),
                         [](const auto& i) {
                           return dh::test::caseNameOf("after", i.param.seconds, "s");
                         });

TEST_F(FirstNightDesk, after_the_greeting_each_press_passes_one_line_however_fast) {
  walkIn();
  pressE();
  t.seconds(0.5);
  // Presses on consecutive frames, although line 3 asks only 0.2 s and line 2 0.4 s.
  space();
  EXPECT_EQ(desk.subN, 2);
  space();
  EXPECT_EQ(desk.subN, 3);
  space();
  EXPECT_TRUE(closed());
}

TEST_F(FirstNightDesk, holding_space_passes_one_line_only) {
  walkIn();
  pressE();
  t.seconds(0.5);
  t.hold(Key::Space);
  t.seconds(2.0);
  EXPECT_EQ(desk.subN, 2);
  EXPECT_TRUE(playerSpeaks(kAskRoom));
  t.release(Key::Space);
  t.frame();
  space();
  EXPECT_EQ(desk.subN, 3);
}

TEST_F(FirstNightDesk, a_later_visit_is_dismissed_by_the_first_press_on_the_next_frame) {
  checkIn();
  walkOut();
  t.seconds(3.0);  // long after every call of the check-in has run
  walkIn();
  pressE();
  EXPECT_TRUE(druboSpeaks(kRoomReminder));
  EXPECT_TRUE(held());
  space();
  EXPECT_TRUE(closed());
}

TEST_F(FirstNightDesk, the_third_dismissed_reminder_makes_drubo_angry_and_ends_the_night) {
  checkIn();
  for (int visit = 1; visit <= 2; ++visit) {
    flags().Door1Manager.DoorIsLocked = true;
    walkOut();
    t.seconds(0.5);
    walkIn();
    pressE();
    pressE();  // E during a reminder restarts nothing
    EXPECT_TRUE(druboSpeaks(kRoomReminder));
    space();
    EXPECT_TRUE(closed()) << "visit " << visit;
    EXPECT_FALSE(flags().Door1Manager.DoorIsLocked) << "visit " << visit;
    EXPECT_EQ(desk.spamNumber, visit);
  }
  EXPECT_EQ(t.count("load-request"), 0);
  EXPECT_EQ(t.ads().count("interstitial"), 0);

  walkOut();
  t.seconds(0.5);
  walkIn();
  pressE();
  space();
  EXPECT_EQ(t.count("log", "text", "you made drubo angry"), 1);
  EXPECT_EQ(t.ads().count("interstitial"), 1);
  EXPECT_EQ(t.count("load-request", "name", "JumpScare"), 1);
  EXPECT_EQ(t.game().sceneName(), "JumpScare");
  EXPECT_FALSE(flags().CharacterControler.StopW);  // the reminder still closed before the load
  EXPECT_FALSE(flags().Door1Manager.DoorIsLocked);
}

TEST_F(FirstNightDesk, a_player_sent_to_the_bathroom_before_checking_in_still_checks_in) {
  flags().Bed.NeedToGoToToilet = true;
  walkIn();
  pressE();
  EXPECT_TRUE(druboSpeaks(kGreeting));
  t.seconds(0.5);
  for (int i = 0; i < 3; ++i) space();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(desk.SpeackedABwc);
  pressE();
  EXPECT_TRUE(playerSpeaks(kAskBathroom));
}

TEST_F(FirstNightDesk, asking_for_the_bathroom_unlocks_it_and_asking_again_is_short) {
  checkIn();
  flags().Bed.NeedToGoToToilet = true;
  flags().DoorWCManager.DoorIsLocked = true;
  flags().Door1Manager.DoorIsLocked = true;

  pressE();
  EXPECT_TRUE(subtitle.activeSelf());
  EXPECT_TRUE(playerGroup.activeSelf());
  EXPECT_EQ(playerText.text(), kAskBathroom);
  EXPECT_TRUE(held());
  t.frames(30);
  EXPECT_EQ(t.count("log", "text", "EXME"), 1);  // shown once, not every frame
  space();
  EXPECT_TRUE(druboSpeaks(kBathroomAnswer));
  EXPECT_EQ(t.count("log", "text", "Skipit"), 1);
  t.seconds(0.5);
  space();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(flags().DoorWCManager.DoorIsLocked);
  EXPECT_TRUE(flags().Door1Manager.DoorIsLocked);  // the bathroom close opens only the bathroom
  EXPECT_TRUE(desk.SpeackedABwc);
  EXPECT_EQ(desk.SpamStoper2, 0);
  EXPECT_EQ(desk.spamNumber, 0);

  // The directions left no call pending, so the short line waits for its own.
  flags().DoorWCManager.DoorIsLocked = true;
  t.seconds(0.5);
  pressE();
  EXPECT_TRUE(druboSpeaks(kBathroomAgain));
  space();
  EXPECT_TRUE(druboSpeaks(kBathroomAgain));
  t.seconds(0.45);
  space();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(flags().DoorWCManager.DoorIsLocked);
  EXPECT_EQ(desk.spamNumber, 0);
  EXPECT_EQ(t.count("load-request"), 0);
}

// The bathroom lines ask for permission once each, not every frame: a press passes one only
// if some call has run since the last accepted press, the previous line's call included.
TEST_F(FirstNightDesk, the_bathroom_answer_waits_for_the_question_call_not_its_own) {
  checkIn();
  flags().Bed.NeedToGoToToilet = true;
  t.seconds(1.0);
  pressE();  // the question asks for one call, due 0.4 s from now
  t.seconds(0.25);
  space();  // passed on the permission the check-in left; the answer's call is due in 0.4 s
  EXPECT_TRUE(druboSpeaks(kBathroomAnswer));
  space();  // nothing has run since that press
  EXPECT_EQ(desk.SpamStoper2, 2);
  EXPECT_TRUE(druboSpeaks(kBathroomAnswer));
  t.seconds(0.15);  // the question's call has run; the answer's own has not
  space();
  EXPECT_TRUE(closed());
}

TEST_F(FirstNightDesk, after_the_toilet_the_desk_stays_silent) {
  checkIn();
  walkOut();
  flags().ColliderTable.DoNothing = true;
  flags().CharacterControler.CanS = true;
  walkIn();
  EXPECT_FALSE(promptShown());
  EXPECT_FALSE(desk.IsInside);
  EXPECT_TRUE(flags().CharacterControler.CanS);
  pressE();
  t.frames(5);
  EXPECT_EQ(desk.subN, 0);
  EXPECT_FALSE(held());
  EXPECT_FALSE(subtitle.activeSelf());
}

}  // namespace
