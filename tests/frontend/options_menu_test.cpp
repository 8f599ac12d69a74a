// The front end's options screen: it takes every press while open, and its controls change the
// settings the window saves.
#include <gtest/gtest.h>

#include "frontend/ui/OptionsMenu.h"

namespace dh::frontend {
namespace {

class OptionsMenuTest : public ::testing::Test {
 protected:
  FrontendSettings settings;
  OptionsMenu menu{settings};
  void SetUp() override { menu.layout(1280, 720); }
  const OptionsMenu::RowView& row(const std::string& label) {
    rows = menu.rows();
    for (const auto& r : rows)
      if (r.label == label) return r;
    ADD_FAILURE() << "no row " << label;
    return rows.front();
  }
  void click(Vec2 p) {
    menu.pointerDown(1, p);
    menu.pointerUp(1, p);
  }
  std::vector<OptionsMenu::RowView> rows;
};

TEST_F(OptionsMenuTest, opens_from_its_corner_button_only_when_that_shows) {
  click(menu.opener().center());
  EXPECT_FALSE(menu.isOpen()) << "hidden while the mouse looks around";
  menu.setOpenerShown(true);
  EXPECT_FALSE(menu.pointerDown(1, {640, 360})) << "elsewhere the press is the game's";
  menu.pointerUp(1, {640, 360});
  click(menu.opener().center());
  EXPECT_TRUE(menu.isOpen());
  EXPECT_TRUE(menu.pointerDown(2, {5, 700})) << "open, it takes every press";
}

TEST_F(OptionsMenuTest, a_slider_follows_the_pointer_in_whole_steps) {
  menu.setOpen(true);
  const UiBox track = row("Master volume").control;
  menu.pointerDown(1, {track.x + track.w * 0.257f, track.center().y});
  EXPECT_FLOAT_EQ(settings.masterVolume, 0.26f);
  menu.pointerMove(1, {track.x - 50, track.center().y});
  EXPECT_FLOAT_EQ(settings.masterVolume, 0.0f);
  menu.pointerUp(1, {track.x - 50, track.center().y});
  EXPECT_TRUE(menu.takeChanged());
  EXPECT_FALSE(menu.takeChanged());

  const UiBox fov = row("Field of view").control;
  menu.pointerDown(1, {fov.x + fov.w * 0.5f, fov.center().y});
  EXPECT_FLOAT_EQ(settings.fieldOfView, 70.0f);
  EXPECT_EQ(row("Field of view").value, "70\u00b0");
}

TEST_F(OptionsMenuTest, toggles_flip_and_done_closes) {
  menu.setOpen(true);
  click(row("Invert look").control.center());
  EXPECT_TRUE(settings.invertLook);
  EXPECT_TRUE(menu.takeChanged());
  click(row("Done").control.center());
  EXPECT_FALSE(menu.isOpen());
}

TEST_F(OptionsMenuTest, the_brightness_screen_holds_its_slider_and_done_and_is_shown_once) {
  menu.openBrightness();
  ASSERT_TRUE(menu.brightnessOnly());
  rows = menu.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "Brightness");
  EXPECT_EQ(rows[0].value, "100%") << "the default adds nothing to the scene's exposure";
  menu.nudge(1);
  EXPECT_GT(settings.brightness, 0.0f);
  menu.nudge(-100);
  EXPECT_EQ(settings.brightness, kMinBrightness) << "held at the end of its range";
  EXPECT_FALSE(settings.brightnessChosen) << "chosen only once the screen is closed";
  click(row("Done").control.center());
  EXPECT_FALSE(menu.isOpen());
  EXPECT_TRUE(settings.brightnessChosen);
  EXPECT_TRUE(menu.takeChanged());
  menu.setOpen(true);
  EXPECT_FALSE(menu.brightnessOnly()) << "later it is one row of the options";
  EXPECT_EQ(row("Brightness").label, "Brightness");
}

}  // namespace
}  // namespace dh::frontend
