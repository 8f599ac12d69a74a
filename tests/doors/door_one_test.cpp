// Door 1's three controller classes: what E at the locked door does while the player still has
// to visit the bathroom, the second night's bathroom line and its dismissal with Space.
#include "doors/DoorOne.h"
#include "doors/DoorTestRig.h"

namespace {

using namespace dh;
using dh::doortest::DoorRig;

// Door 1 with the subtitle panel and the two speaker groups wired, all hidden.
struct DoorOneRig : DoorRig {
  explicit DoorOneRig(const std::string& className) {
    door1 = door<doors::DoorOne>(className);
    built = door1 && sensors("CheckIfCloseDoorCollider1", "EnterCollider1", "ExitCollider1");
    if (!built) return;
    auto& text = t.label(playerGroup);
    door1->Subtitle = test::wire(subtitle);
    door1->DruboTextGB = test::wire(druboGroup);
    door1->PlayerTextGB = test::wire(playerGroup);
    door1->PlayerText = test::wire<TextLabel>(text);
    subtitle.setActive(false);
    druboGroup.setActive(false);
    playerGroup.setActive(false);
    playerText = &text;
  }
  bool lineShown() const { return subtitle.activeSelf() && playerGroup.activeSelf(); }
  bool held() { return t.flags().CharacterControler.StopW; }
  bool& toilet() { return t.flags().Bed2.NeedToGoToToilet; }

  engine::Object& subtitle = t.object("Subtitle");
  engine::Object& druboGroup = t.object("DruboTextGB", &subtitle);
  engine::Object& playerGroup = t.object("PlayerTextGB", &subtitle);
  engine::Text* playerText = nullptr;
  doors::DoorOne* door1 = nullptr;
  bool built = false;
};

struct DoorOneCase {
  const char* className;
  bool clearsToiletOnStart;
  bool saysBathroomLine;  // E at the locked door while HasWCReson is set
  bool pressCountsToilet;
  bool skipCountsToilet;  // dismissing the line lets the toilet visit count
};
void PrintTo(const DoorOneCase& c, std::ostream* os) { *os << c.className; }

// clang-format off
const DoorOneCase kDoorOnes[] = {
    {"Door1Manager",  false, false, false, false},
    {"Door1Manager2", true,  true,  false, true},
    {"Door1Manager3", true,  false, true,  false},
};
// clang-format on

class DoorOneClass : public ::testing::TestWithParam<DoorOneCase> {};

TEST_P(DoorOneClass, locked_press_while_the_bathroom_visit_is_still_due) {
  const DoorOneCase& c = GetParam();
  DoorOneRig r(c.className);
  ASSERT_TRUE(r.built);
  r.toilet() = true;
  // Every class's reason set, so that a class reading another's flag shows.
  r.t.flags().Door1Manager2.HasWCReson = true;
  r.t.flags().Door1Manager3.HasWCReson = true;
  r.t.frame();
  EXPECT_EQ(r.toilet(), !c.clearsToiletOnStart) << "scene start";
  r.toilet() = false;
  r.t.flags().DoorWCManager.DoorIsLocked = true;

  r.approach(true);
  r.press(Key::E);

  EXPECT_EQ(r.rattles(), 1u) << "the door rattles in every case";
  EXPECT_TRUE(r.shut());
  EXPECT_EQ(r.lineShown(), c.saysBathroomLine);
  EXPECT_EQ(r.held(), c.saysBathroomLine);
  EXPECT_EQ(r.t.flags().DoorWCManager.DoorIsLocked, !c.saysBathroomLine);
  EXPECT_EQ(r.toilet(), c.pressCountsToilet);
}

TEST_P(DoorOneClass, a_showing_line_is_dismissed_wherever_the_player_stands) {
  const DoorOneCase& c = GetParam();
  DoorOneRig r(c.className);
  ASSERT_TRUE(r.built);
  // Only the second night's class shows a line of its own; the others dismiss one that the
  // scene data presets.
  r.door1->SpamStoper2 = 1;
  r.door1->youCanSkip = true;
  r.subtitle.setActive(true);
  r.playerGroup.setActive(true);
  r.t.frame();
  r.t.flags().CharacterControler.StopW = true;

  r.press(Key::Space);

  EXPECT_EQ(r.t.count("log", "text", "Skipit"), 1);
  EXPECT_FALSE(r.held());
  EXPECT_FALSE(r.subtitle.activeSelf());
  EXPECT_FALSE(r.playerGroup.activeSelf());
  EXPECT_EQ(r.toilet(), c.skipCountsToilet);

  r.press(Key::Space);
  EXPECT_EQ(r.t.count("log", "text", "Skipit"), 1) << "dismissed once";
  EXPECT_EQ(r.door1->SpamStoper2, 0) << "away from the door the line state resets";
}

INSTANTIATE_TEST_SUITE_P(DoorOne, DoorOneClass, ::testing::ValuesIn(kDoorOnes),
                         [](const auto& info) { return std::string(info.param.className); });

TEST(Door1Manager2, bathroom_line_holds_the_player_until_space_after_its_delay) {
  DoorOneRig r("Door1Manager2");
  ASSERT_TRUE(r.built);
  r.t.frame();
  r.t.flags().Door1Manager2.HasWCReson = true;
  r.approach(true);

  r.press(Key::E);
  EXPECT_TRUE(r.lineShown());
  EXPECT_FALSE(r.druboGroup.activeSelf());
  EXPECT_EQ(r.playerText->text(), "I need to go to bathroom beffore going up...");
  EXPECT_TRUE(r.held());
  EXPECT_FALSE(r.t.flags().DoorWCManager.DoorIsLocked);
  EXPECT_TRUE(r.t.flags().Door1Manager2.DoorIsLocked);
  r.t.frame();
  EXPECT_FALSE(r.promptShown());

  r.press(Key::E);
  EXPECT_EQ(r.rattles(), 1u) << "E is no longer polled while the line shows";

  r.t.seconds(0.2);
  r.press(Key::Space);
  EXPECT_TRUE(r.lineShown()) << "too early to dismiss";
  EXPECT_TRUE(r.held());

  r.t.seconds(0.3);
  r.press(Key::Space);
  EXPECT_FALSE(r.lineShown());
  EXPECT_FALSE(r.held());
  EXPECT_TRUE(r.toilet()) << "the toilet visit now counts";

  r.press(Key::E);
  r.t.frames(2);
  EXPECT_EQ(r.rattles(), 1u) << "nothing more until the player leaves the door";
  EXPECT_FALSE(r.promptShown());
  EXPECT_FALSE(r.lineShown());

  // Back at the still-locked door: the line again, and the permission left over from the
  // first dismissal lets Space pass it at once.
  r.walkAway();
  r.t.seconds(0.5);
  r.approach(true);
  EXPECT_TRUE(r.promptShown());
  r.press(Key::E);
  EXPECT_TRUE(r.lineShown());
  EXPECT_EQ(r.rattles(), 2u);
  r.press(Key::Space);
  EXPECT_FALSE(r.lineShown());
  EXPECT_EQ(r.t.count("log", "text", "Skipit"), 2);
}

}  // namespace
