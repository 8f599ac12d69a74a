// The desks of the third and fourth nights and of midnight, where a scenario cannot reach: the
// toilet block that silences each of them, which only the second night's story can raise, and
// the third night's desk once the floor is clean with the player still standing at it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/FlagAt.h"
#include "dialogue/ColliderTable3.h"
#include "dialogue/ColliderTable4.h"
#include "dialogue/ColliderTableMIDnight3.h"
#include "dialogue/DeskRig.h"

namespace {

using namespace dh;
using dh::test::TestGame;

// One desk of the family, as far as these cases tell them apart.
struct DeskCase {
  const char* name;
  DeskDialogue& (*add)(TestGame&, engine::Object&);
  BoolFlag block;  // the flag that silences it
  BoolFlag held;   // its body's StopW
  bool eIgnoredWhenSilent;
  const char* opening;
};

template <class Desk>
DeskDialogue& addDesk(TestGame& t, engine::Object& o) {
  return t.script<Desk>(o, "Desk");
}

const DeskCase kDesks[] = {
    {"ColliderTable3", addDesk<ColliderTable3>,
     &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
     &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::StopW>, false,
     " Welcome back! How was your sleep last night?"},
    {"ColliderTable4", addDesk<ColliderTable4>,
     &flagAt<&Flags::Bed4, &Flags::Bed4::NeedToGoToToilet>,
     &flagAt<&Flags::CharacterControler, &Flags::CharacterControler::StopW>, true,
     "Is everything OK?"},
    {"ColliderTableMIDnight3", addDesk<ColliderTableMIDnight3>,
     &flagAt<&Flags::Bed2, &Flags::Bed2::NeedToGoToToilet>,
     &flagAt<&Flags::CharacterControlerMID, &Flags::CharacterControlerMID::StopW>, false,
     " Oh, it\u2019s midnight sir why are you still awake?"},
};

// One of the later desks, wired into the shared desk rig.
struct LaterDesk : test::DeskRig {
  DeskDialogue& desk;
  explicit LaterDesk(const DeskCase& c) : desk(c.add(t, deskObject)) { wireDesk(desk); }
  // The scene's first frame: the desk's start runs.
  LaterDesk& started() {
    t.frame();
    return *this;
  }
};

class ToiletBlock : public ::testing::TestWithParam<DeskCase> {};

TEST_P(ToiletBlock, scene_start_clears_the_block_before_the_desk_resets) {
  const DeskCase& c = GetParam();
  LaterDesk r(c);
  c.block(r.t.flags()) = true;  // left over from an earlier scene
  r.started();
  EXPECT_FALSE(c.block(r.t.flags()));
  r.walkIn();
  EXPECT_TRUE(r.promptShown());
}

TEST_P(ToiletBlock, walking_in_while_blocked_shows_no_prompt_and_stays_silent_after) {
  const DeskCase& c = GetParam();
  LaterDesk r(c);
  r.started();
  c.block(r.t.flags()) = true;
  r.t.frame();  // the desk reads the block in its frame step, after the frame's trigger events
  r.walkIn();
  EXPECT_FALSE(r.promptShown());
  EXPECT_FALSE(r.desk.IsInside);
  r.pressE();
  EXPECT_FALSE(r.subtitle.activeSelf());
  EXPECT_FALSE(c.held(r.t.flags()));
  // The block lifting does not wake the desk again: only a new scene does.
  c.block(r.t.flags()) = false;
  r.walkOut();
  r.walkIn();
  EXPECT_FALSE(r.promptShown());
}

TEST_P(ToiletBlock, a_player_already_at_the_desk_still_talks_unless_e_needs_it_clear) {
  const DeskCase& c = GetParam();
  LaterDesk r(c);
  r.started().walkIn();
  ASSERT_TRUE(r.promptShown());
  c.block(r.t.flags()) = true;
  r.t.frame();
  r.pressE();
  if (c.eIgnoredWhenSilent) {
    EXPECT_EQ(r.desk.subN, 0);
    EXPECT_FALSE(r.subtitle.activeSelf());
    EXPECT_FALSE(c.held(r.t.flags()));
  } else {
    EXPECT_TRUE(r.shows(c.opening));
    EXPECT_TRUE(c.held(r.t.flags()));
  }
}

INSTANTIATE_TEST_SUITE_P(LaterDesks, ToiletBlock, ::testing::ValuesIn(kDesks),
                         [](const auto& info) { return std::string(info.param.name); });

// The third night's desk once the floor is clean: a player who stood at it all along and
// presses E is held with nothing shown; his next Space that the permission lets through locks
// door 1 again, shows the prompt and lets him go.
TEST(ThirdNightDesk, after_the_cleaning_a_press_holds_him_silently_until_space) {
  LaterDesk r(kDesks[0]);
  Flags& f = r.t.flags();
  r.started().walkIn();
  r.pressE();
  r.t.seconds(0.5);
  for (int i = 0; i < 4; ++i) {
    r.t.press(Key::Space);
    r.t.frame();
  }
  ASSERT_TRUE(f.ColliderTable3.speacked);
  ASSERT_FALSE(f.Door1Manager2.DoorIsLocked);
  r.t.seconds(0.5);

  f.YouCanClean.IsDoneCleaning = true;
  f.ColliderTable3.DoNothing = true;
  r.pressE();
  EXPECT_TRUE(f.CharacterControler.StopW);
  EXPECT_FALSE(r.subtitle.activeSelf());
  EXPECT_EQ(r.desk.subN, 1);
  r.t.seconds(1);
  EXPECT_TRUE(f.CharacterControler.StopW);

  r.t.press(Key::Space);
  r.t.frame();
  EXPECT_FALSE(f.CharacterControler.StopW);
  EXPECT_TRUE(f.Door1Manager2.DoorIsLocked);
  EXPECT_TRUE(r.promptShown());
  EXPECT_EQ(r.desk.subN, 0);
}

}  // namespace
