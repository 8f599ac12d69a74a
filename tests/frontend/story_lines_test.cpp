// The objective line says tonight's task as the flags have just given it, and a new scene brings
// its title card; neither writes a flag.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "engine/Objective.h"
#include "frontend/ui/StoryLines.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

// Checks how story flags choose the current objective and how StoryLines fades the title card and
// the objective line over time. The fixture hangs four steps on one Story object; tests set flags,
// call update() with the scene's name and a running clock in seconds, then read the texts and
// alphas. StoryAround builds a smaller scene of its own and asks shown() what remains visible
// under the pause menu and the options.
class Objectives : public ::testing::Test {
 protected:
  test::TestGame tg;
  // Initialised from tg, so it has to be declared after it.
  engine::Object& story = tg.object("Story");
  // The flag is named as text, object then field, matching the members the tests set through
  // tg.flags(). A step given no flag holds from the start.
  void step(const char* text, const char* flag = "", int atLeast = 1) {
    auto* s = story.addComponent(std::make_unique<engine::ObjectiveStep>());
    s->text = text;
    s->flag = flag;
    s->atLeast = atLeast;
  }
  // Order matters: the last step that holds wins, so steps are added in the order the story
  // reaches them.
  void SetUp() override {
    step("Ask Drubo for a room");
    step("Carry the boxes to room 4", "ColliderTable2.speacked");
    step("Two boxes to go", "putBoxDownManager.TaskDoneN", 1);
    step("Go to bed", "putBoxDownManager.IsAllDone");
  }
};

TEST_F(Objectives, the_last_step_whose_flag_holds_is_tonights_task) {
  EXPECT_EQ(engine::currentObjective(tg.world()), "Ask Drubo for a room");
  tg.flags().ColliderTable2.speacked = true;
  EXPECT_EQ(engine::currentObjective(tg.world()), "Carry the boxes to room 4");
  // The step asks for at least 1, so 2 still satisfies it. The earlier flag stays set too, but
  // this step comes later.
  tg.flags().putBoxDownManager.TaskDoneN = 2;
  EXPECT_EQ(engine::currentObjective(tg.world()), "Two boxes to go")
      << "a counter holds at its least";
  tg.flags().putBoxDownManager.IsAllDone = true;
  EXPECT_EQ(engine::currentObjective(tg.world()), "Go to bed");
  // The flags still hold, so it is the inactive object that takes its steps out of the running.
  story.setActive(false);
  EXPECT_EQ(engine::currentObjective(tg.world()), "") << "no steps, no line";
}

TEST_F(Objectives, the_line_comes_up_after_the_card_and_stays_while_its_task_is_current) {
  tg.object("Card").addComponent(std::make_unique<engine::TitleCardRole>())->text = "Night 2";
  StoryLines lines;
  lines.update(tg.world(), "SecondNight", 0.0);
  EXPECT_EQ(lines.title(), "Night 2");
  EXPECT_EQ(lines.objectiveAlpha(false), 0.0f) << "the card has the screen first";
  // The last argument is the time on the clock, not the time since the previous call.
  lines.update(tg.world(), "SecondNight", 1.0);
  EXPECT_GT(lines.titleAlpha(), 0.9f);
  lines.update(tg.world(), "SecondNight", 20.0);
  EXPECT_EQ(lines.titleAlpha(), 0.0f) << "the card goes";
  EXPECT_EQ(lines.objectiveAlpha(false), 1.0f) << "the night's first task stays";
  EXPECT_EQ(lines.objectiveAlpha(true), 1.0f) << "paused, the task is on the screen";
  tg.flags().ColliderTable2.speacked = true;
  // The text changes in the same update that sees the flag, while the alpha starts again from low;
  // a second later it is full.
  lines.update(tg.world(), "SecondNight", 21.0);
  EXPECT_EQ(lines.objective(), "Carry the boxes to room 4");
  EXPECT_LT(lines.objectiveAlpha(false), 0.5f) << "a new task comes up, not in a blink";
  lines.update(tg.world(), "SecondNight", 22.0);
  EXPECT_EQ(lines.objectiveAlpha(false), 1.0f) << "a new task shows by itself";
  lines.update(tg.world(), "SecondNight", 400.0);
  EXPECT_EQ(lines.objectiveAlpha(false), 1.0f) << "and stays while it is tonight's";
}

// The lines give way to what covers the screen: the pause menu has the top for its caption, and
// an options panel would show the task line past its edge.
struct Around {
  const char* name;
  // These three go into shown(); the next three are what should come out, with low meaning the
  // objective's lower place on the screen.
  bool objectiveOn, paused, panelOpen;
  bool title, objective, low;
};

class StoryAround : public ::testing::TestWithParam<Around> {};

TEST_P(StoryAround, the_lines_keep_clear_of_the_pause_menu_and_the_options) {
  test::TestGame tg;
  tg.object("Card").addComponent(std::make_unique<engine::TitleCardRole>())->text = "Night 1";
  auto* step = tg.object("Story").addComponent(std::make_unique<engine::ObjectiveStep>());
  step->text = "Ask Drubo at the desk for a room";
  StoryLines lines;
  lines.update(tg.world(), "FirstNight", 0.0);
  // The card is still up and the night's first task is coming up under it.
  lines.update(tg.world(), "FirstNight", 2.4);
  const Around& c = GetParam();
  const StoryShown shown = lines.shown(c.objectiveOn, c.paused, c.panelOpen);
  // The moment is mid-fade, so only visible or not is compared, not an exact alpha.
  EXPECT_EQ(shown.title > 0, c.title);
  EXPECT_EQ(shown.objective > 0, c.objective);
  // With the line hidden, its place and strength say nothing worth checking.
  if (!c.objective) return;
  EXPECT_EQ(shown.objectiveLow, c.low);
  EXPECT_EQ(shown.objective == 1.0f, c.paused) << "paused, the task is all there at once";
}

// Pausing hides the card and moves the objective low; an open panel hides the objective but leaves
// the card. With both, nothing is left.
INSTANTIATE_TEST_SUITE_P(
    Screens, StoryAround,
    ::testing::Values(Around{"playing", true, false, false, true, true, false},
                      Around{"objective_off", false, false, false, true, false, false},
                      Around{"paused", true, true, false, false, true, true},
                      Around{"options_open", true, false, true, true, false, false},
                      Around{"options_over_the_pause_menu", true, true, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dh::frontend
