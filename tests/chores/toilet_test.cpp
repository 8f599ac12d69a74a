// The toilets: the six-second visit out of the world, what using each one unlocks, and who may
// use it.
#include <gtest/gtest.h>

#include "chores/ToiletRows.h"
#include "support/PlayerRig.h"

namespace {

using namespace dh;
using dh::test::TestGame;

constexpr Vec3 kHall{0, 1, 0};
constexpr Vec3 kInToilet{0, 1, 10};

// One rig serves all three toilet scripts. T must have the members ToiletSound, E_UiLocked, ShitG
// and player, which the constructor wires before any frame runs.
template <class T>
struct Bathroom : test::PlayerRig {
  engine::Object& toiletObject = t.object("Toilet", nullptr, kInToilet);
  T& toilet = t.script<T>(toiletObject, "Toilet");
  engine::SoundSourceComponent& flush = t.sound(toiletObject);
  engine::Object& promptObject = t.object("Prompt");
  engine::AnimatorComponent& prompt = t.animator(promptObject);
  engine::Object& standIn = t.object("ShitG");

  // The player starts in the hall, ten units from the volume, so entering it is a separate step
  // that each test takes with walkIn.
  Bathroom() : PlayerRig(kInToilet, kHall) {
    t.trigger(toiletObject);
    toilet.ToiletSound = toiletObject.ref<SoundSource>(&flush);
    toilet.E_UiLocked = promptObject.ref<Animator>(&prompt);
    toilet.ShitG = standIn.ref<SceneObject>(&standIn);
    toilet.player = player.ref<SceneObject>(&player);
  }

  bool promptShown() const { return prompt.getBool("FadeIn"); }
  // Counts plays since the start, so a second flush shows even after the first has ended.
  unsigned flushes() const { return flush.playSerial; }
};

TEST(Toilet, a_visit_takes_the_player_away_for_six_seconds_and_lets_the_first_bed_accept_him) {
  Bathroom<Toilet> b;
  Flags& f = b.t.flags();
  f.Bed.CanSleep = true;  // from an earlier run of the night: the scene start clears it
  f.Bed.NeedToGoToToilet = true;
  f.Door1Manager.DoorIsLocked = true;
  b.walkIn();
  EXPECT_FALSE(f.Bed.CanSleep);
  EXPECT_FALSE(b.standIn.activeSelf());
  EXPECT_TRUE(b.promptShown());
  EXPECT_FALSE(f.CharacterControler.CanS);
  EXPECT_TRUE(f.CharacterControler.NormalWalking);

  b.pressE();
  EXPECT_FALSE(b.promptShown());
  // This toilet grants everything at the press, while the player is still away. Toilet2 grants
  // only when the visit ends.
  EXPECT_FALSE(f.Door1Manager.DoorIsLocked);
  EXPECT_TRUE(f.ColliderTable.DoNothing);
  EXPECT_TRUE(f.Bed.CanSleep);
  EXPECT_FALSE(f.Bed.NeedToGoToToilet);
  EXPECT_TRUE(b.standIn.activeSelf());
  EXPECT_FALSE(b.player.activeSelf());

  // 5.9 s stops just short of the six, and 0.2 more passes them. The flush belongs to the return,
  // not to the press.
  b.t.seconds(5.9);
  EXPECT_FALSE(b.player.activeSelf());
  EXPECT_EQ(b.flushes(), 0u);
  b.t.seconds(0.2);
  EXPECT_TRUE(b.player.activeSelf());
  EXPECT_FALSE(b.standIn.activeSelf());
  EXPECT_EQ(b.flushes(), 1u);
}

TEST(Toilet, e_again_before_leaving_starts_no_second_visit_but_coming_back_does) {
  Bathroom<Toilet> b;
  b.walkIn();
  b.pressE();
  // The first visit is over and he is back inside the volume without having left it.
  b.t.seconds(6.5);
  b.pressE();
  EXPECT_TRUE(b.player.activeSelf());
  // Longer than a whole visit, so a wrongly started second one would have flushed by now.
  b.t.seconds(7.0);
  EXPECT_EQ(b.flushes(), 1u);

  // Leaving and entering again is what makes the toilet usable once more.
  b.walkOut();
  EXPECT_FALSE(b.promptShown());
  EXPECT_TRUE(b.t.flags().CharacterControler.CanS);
  b.walkIn();
  b.pressE();
  EXPECT_FALSE(b.player.activeSelf());
  b.t.seconds(6.1);
  EXPECT_EQ(b.flushes(), 2u);
}

TEST(Toilet, a_paused_game_keeps_the_player_in_the_visit) {
  Bathroom<Toilet> b;
  b.walkIn();
  b.pressE();
  b.t.game().setTimeScale(0.0f);
  // More than three visits' worth of time. The wait follows the game's time scale, so none of it
  // counts.
  b.t.seconds(20.0);
  EXPECT_FALSE(b.player.activeSelf());
  b.t.game().setTimeScale(1.0f);
  // The pause came right after the press, so nearly the full six seconds are still to run.
  b.t.seconds(6.1);
  EXPECT_TRUE(b.player.activeSelf());
}

TEST(Toilet2, reacts_only_to_a_player_who_walks_in_once_he_needs_it) {
  Bathroom<Toilet2> b;
  Flags& f = b.t.flags();
  b.standIn.setActive(true);  // the second night's stand-in stays as the scene has it
  f.Bed2.CanSleep = true;
  b.walkIn();
  EXPECT_TRUE(b.standIn.activeSelf());
  EXPECT_FALSE(f.Bed2.CanSleep);
  EXPECT_FALSE(b.promptShown());
  f.Bed2.NeedToGoToToilet = true;  // told while already inside: not enough
  b.pressE();
  EXPECT_TRUE(b.player.activeSelf());

  // The need is looked at on entry, so he must cross the edge of the volume again for it to count.
  b.walkOut();
  b.walkIn();
  EXPECT_TRUE(b.promptShown());
  f.Door1Manager2.DoorIsLocked = true;
  f.Door1Manager2.HasWCReson = true;
  b.pressE();
  EXPECT_FALSE(b.player.activeSelf());
  // Nothing is granted until the visit is over.
  EXPECT_FALSE(f.Bed2.CanSleep);
  EXPECT_TRUE(f.Bed2.NeedToGoToToilet);
  // The same six seconds as the first toilet, but the door, the bed and the need change only now,
  // together with the flush.
  b.t.seconds(6.1);
  EXPECT_TRUE(b.player.activeSelf());
  EXPECT_EQ(b.flushes(), 1u);
  EXPECT_FALSE(f.Door1Manager2.DoorIsLocked);
  EXPECT_FALSE(f.Door1Manager2.HasWCReson);
  EXPECT_TRUE(f.Bed2.CanSleep);
  EXPECT_FALSE(f.Bed2.NeedToGoToToilet);
}

TEST(Toilet3, flushes_at_once_and_stays_usable_for_a_player_already_inside) {
  Bathroom<Toilet3> b;
  Flags& f = b.t.flags();
  f.Bed2.CanSleep = true;
  f.Bed2.NeedToGoToToilet = true;
  f.Door1Manager2.DoorIsLocked = true;
  b.walkIn();
  // The test never sets this flag; it is true once the scene has started and he has walked in.
  EXPECT_TRUE(f.Toilet3.DoIHavePic);
  EXPECT_FALSE(f.Bed2.CanSleep);
  EXPECT_TRUE(b.promptShown());

  f.Toilet3.DoIHavePic = false;  // the story moves on while he stands there
  // Works without leaving and coming back, unlike Toilet2. There is no visit either: the player
  // stays active and the flush plays with the press.
  b.pressE();
  EXPECT_EQ(b.flushes(), 1u);
  EXPECT_TRUE(b.player.activeSelf());
  EXPECT_FALSE(b.promptShown());
  EXPECT_FALSE(f.Door1Manager2.DoorIsLocked);
  EXPECT_TRUE(f.ColliderTable2.DoNothing);
  EXPECT_TRUE(f.Bed2.CanSleep);
  EXPECT_FALSE(f.Bed2.NeedToGoToToilet);

  // That use cleared the need, so coming back brings no prompt and E no second flush.
  b.walkOut();
  b.walkIn();
  EXPECT_FALSE(b.promptShown());
  b.pressE();
  EXPECT_EQ(b.flushes(), 1u);
}

}  // namespace
