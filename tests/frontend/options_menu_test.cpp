// The front end's options screen: it takes every press while open, and its controls change the
// settings the window saves.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/ui/OptionsMenu.h"

namespace dh::frontend {
namespace {

// Drives an options menu through pointer presses, key and button bindings and focus moves, then
// checks the settings it edits and the rows it reports. The menu is built on the fixture's
// settings, so each edit shows there at once. Tests find a row by its label, press at the centre
// of its box or control, and fetch the row again to see the outcome. takeChanged answers whether
// something needs saving and clears that answer, so a test must ask at the point it cares about.
class OptionsMenuTest : public ::testing::Test {
 protected:
  // Declared before the menu because members are constructed in this order and the menu is built
  // from it.
  FrontendSettings settings;
  OptionsMenu menu{settings};
  void SetUp() override { menu.layout(1280, 720); }
  // Refreshes the shared rows and returns a reference into them, so the next call invalidates the
  // last result: use it at once or copy what is needed. An unknown label fails the test and falls
  // back to the first row, which needs the list not to be empty.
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
  // The result tells whether the menu took the press: false lets it through to the game, true
  // keeps it.
  EXPECT_FALSE(menu.pointerDown(1, {640, 360})) << "elsewhere the press is the game's";
  menu.pointerUp(1, {640, 360});
  click(menu.opener().center());
  EXPECT_TRUE(menu.isOpen());
  EXPECT_TRUE(menu.pointerDown(2, {5, 700})) << "open, it takes every press";
}

// A row added to a screen must not push its foot row of buttons off the panel (the Voices
// volume once did), on a wide window or a phone held upright.
TEST_F(OptionsMenuTest, every_row_of_every_screen_lies_inside_the_panel) {
  const std::pair<float, float> windows[] = {{1280, 720}, {720, 1280}, {2560, 1080}};
  for (auto [w, h] : windows) {
    menu.layout(w, h);
    for (int screen = 0; screen < 2; ++screen) {
      menu.setOpen(false);
      if (screen == 0)
        menu.setOpen(true);
      else
        menu.openControls();
      const UiBox p = menu.panel();
      for (const auto& r : menu.rows()) {
        const UiBox b = r.kind == OptionsMenu::RowKind::Button ? r.control : r.box;
        EXPECT_GE(b.y, p.y) << r.label << " at " << w << "x" << h;
        EXPECT_LE(b.y + b.h, p.y + p.h + 0.5f) << r.label << " at " << w << "x" << h;
      }
    }
  }
}

TEST_F(OptionsMenuTest, a_slider_follows_the_pointer_in_whole_steps) {
  menu.setOpen(true);
  // A copy, since later calls to row() replace the list this box came from.
  const UiBox track = row("Master volume").control;
  // 0.257 of the way along must give 0.26, so the value snaps to hundredths instead of keeping the
  // raw position.
  menu.pointerDown(1, {track.x + track.w * 0.257f, track.center().y});
  EXPECT_FLOAT_EQ(settings.masterVolume, 0.26f);
  // The drag goes on 50 units left of the track, and the value stops at 0 instead of going
  // negative.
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
  settings.flashWarningSeen = true;  // the warning that would follow is seen (below)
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

// The first start: the brightness screen, then the warning about flashing lights with its one
// switch, each shown once and never over another screen.
TEST_F(OptionsMenuTest, the_flashing_warning_follows_the_brightness_screen_once) {
  menu.openBrightness();
  click(row("Done").control.center());
  ASSERT_TRUE(menu.flashWarningShown()) << "it follows the brightness screen at once";
  EXPECT_TRUE(settings.brightnessChosen);
  rows = menu.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "Reduce flashing");
  click(row("Reduce flashing").control.center());
  EXPECT_TRUE(settings.reduceFlashing);
  EXPECT_FALSE(settings.flashWarningSeen) << "seen only once it is closed";
  menu.back();
  EXPECT_FALSE(menu.isOpen());
  EXPECT_TRUE(settings.flashWarningSeen);
  menu.openBrightness();
  click(row("Done").control.center());
  EXPECT_FALSE(menu.isOpen()) << "not a second time";
}

// The options fit the reference canvas, their foot line of buttons included.
TEST_F(OptionsMenuTest, every_row_lies_inside_the_panel) {
  menu.setOpen(true);
  for (int page : {0, 1, 2}) {
    if (page == 1) menu.openAccess();
    if (page == 2) menu.openControls();
    const UiBox& p = menu.panel();
    for (const auto& r : menu.rows())
      EXPECT_LE(r.control.y + r.control.h, p.y + p.h) << r.label << " on page " << page;
  }
}

// The accessibility page: reached from the options by pointer or keys, its switches flip the
// player's settings, and Back returns to the options with the focus where it was.
TEST_F(OptionsMenuTest, the_accessibility_page_switches_and_comes_back) {
  menu.setOpen(true);
  click(row("Accessibility").control.center());
  ASSERT_TRUE(menu.accessShown());
  for (const char* label : {"Press instead of hold", "Camera sway", "Vignette"})
    click(row(label).control.center());
  EXPECT_TRUE(settings.pressToHold);
  EXPECT_FALSE(settings.cameraSway);
  EXPECT_FALSE(settings.vignette);
  EXPECT_EQ(row("Camera sway").value, "off");
  menu.back();
  EXPECT_TRUE(menu.isOpen());
  EXPECT_FALSE(menu.accessShown());
  menu.setOpen(false);
  // By keys alone: down to the button, in, and back out onto it.
  menu.setOpen(true);
  menu.navigate(1);
  while (!row("Accessibility").focused) menu.navigate(1);
  menu.activate();
  ASSERT_TRUE(menu.accessShown());
  EXPECT_TRUE(row("Reduce flashing").focused) << "the keys keep a focus, on the first row";
  menu.activate();
  EXPECT_TRUE(settings.reduceFlashing);
  menu.back();
  EXPECT_TRUE(row("Accessibility").focused);
}

TEST_F(OptionsMenuTest, a_controls_row_takes_the_next_key_and_swaps_with_the_action_that_had_it) {
  menu.setOpen(true);
  click(row("Controls").control.center());
  ASSERT_TRUE(menu.controlsShown());
  EXPECT_EQ(row("Interact").value, "E");
  EXPECT_EQ(row("Interact").button, "X");

  click(row("Interact").box.center());
  EXPECT_TRUE(menu.waitingForBinding());
  EXPECT_TRUE(row("Interact").waiting);
  menu.takeKey(PhysicalKey::F11);  // the window's own key: refused, still waiting
  EXPECT_TRUE(menu.waitingForBinding());
  // W belonged to walking forward, so that action receives E, the key Interact gives up; neither
  // is left without a key.
  menu.takeKey(PhysicalKey::W);
  EXPECT_FALSE(menu.waitingForBinding());
  EXPECT_EQ(row("Interact").value, "W");
  EXPECT_EQ(row("Walk forward").value, "E");
  EXPECT_TRUE(menu.takeChanged());

  click(row("Next line").box.center());
  // West, shown as X, was Interact's button, so Interact gets the A that the next-line action had.
  menu.takeButton(PadButton::West);  // a button answers the same wait
  EXPECT_EQ(row("Next line").button, "X");
  EXPECT_EQ(row("Interact").button, "A");

  click(row("Reset to defaults").control.center());
  EXPECT_EQ(settings.bindings, Bindings{});
  EXPECT_TRUE(menu.takeChanged());
  click(row("Back").control.center());
  EXPECT_FALSE(menu.controlsShown());
  EXPECT_TRUE(menu.isOpen());
}

// One way to end a wait without binding. At most one of key and button is set; with both empty the
// test clicks away from the rows instead.
struct CancelCase {
  const char* name;
  std::optional<PhysicalKey> key;
  std::optional<PadButton> button;
};

class CancelledWait : public OptionsMenuTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledWait, binds_nothing_and_keeps_the_screen) {
  menu.openControls();
  click(row("Sprint").box.center());
  ASSERT_TRUE(menu.waitingForBinding());
  if (GetParam().key) menu.takeKey(*GetParam().key);
  if (GetParam().button) menu.takeButton(*GetParam().button);
  if (!GetParam().key && !GetParam().button) click({5, 5});  // a click off the rows
  EXPECT_FALSE(menu.waitingForBinding());
  EXPECT_EQ(settings.bindings, Bindings{});
  // Nothing was bound, so there must be nothing to save either.
  EXPECT_FALSE(menu.takeChanged());
  EXPECT_TRUE(menu.controlsShown());
}

const CancelCase kCancels[] = {
    {"escape", PhysicalKey::Escape, {}}, {"b", {}, PadButton::East},
    {"back", {}, PadButton::Back},       {"start", {}, PadButton::Start},
    {"a_click_elsewhere", {}, {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CancelledWait, ::testing::ValuesIn(kCancels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsMenuTest, keys_alone_reach_the_controls_bind_one_and_come_back) {
  menu.setOpen(true);
  menu.navigate(1);  // the first press only shows the focus
  EXPECT_TRUE(row("Brightness").focused);
  // Forty moves exceed the number of rows, so a focus that wrapped round would not be sure to end
  // on Done.
  for (int i = 0; i < 40; ++i) menu.navigate(1);  // held at the last row
  EXPECT_TRUE(row("Done").focused);
  menu.navigate(-1);
  ASSERT_TRUE(row("Controls").focused);
  menu.activate();
  ASSERT_TRUE(menu.controlsShown());
  EXPECT_TRUE(row("Walk forward").focused);

  for (int i = 0; i < 7; ++i) menu.navigate(1);
  ASSERT_TRUE(row("Pause").focused);
  menu.activate();
  EXPECT_FALSE(menu.waitingForBinding()) << "Escape and Start stay the pause";
  menu.navigate(-1);
  menu.activate();
  ASSERT_TRUE(menu.waitingForBinding());
  menu.navigate(1);  // waiting, the arrows are keys to bind, not moves
  // Down moved the focus before; during the wait it becomes the binding, and the focus stays on
  // the same row.
  menu.takeKey(PhysicalKey::Down);
  EXPECT_EQ(settings.bindings.key(Action::Next), PhysicalKey::Down);
  EXPECT_TRUE(row("Next line").focused);

  // The first back leaves only the controls page; it takes a second to close the menu.
  menu.back();
  EXPECT_FALSE(menu.controlsShown());
  EXPECT_TRUE(row("Controls").focused) << "back where the player left";
  menu.back();
  EXPECT_FALSE(menu.isOpen());
}

}  // namespace
}  // namespace dh::frontend
