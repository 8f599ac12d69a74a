// Where the scene's UI lands in a window of any shape, and which element a press lands on.
#include <gtest/gtest.h>

#include "engine/Builtins.h"
#include "frontend/ui/UiLayout.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::UiRect;

// Checks the arithmetic that takes UI from reference pixels to window pixels, then the layout
// built from a world with it. canvasScale gives the window pixels per reference pixel, place uses
// that scale to set one rectangle in its parent's box, and UiLayout::build turns the active
// elements into nodes with boxes that can be asked for the control at a point. Contrast of speaker
// names and the marking of subtitle lines are checked here as well.
struct PlaceCase {
  const char* what;
  UiRect rect;
  UiBox expected;
};

class Placing : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placing, puts_the_pivot_on_the_anchor_plus_offset) {
  // The parent lies off the origin and is not square, so a forgotten origin or swapped axes would
  // show. For bottom_right_pivot the anchor is (500, 250), the offset of -5 at scale 2 moves it to
  // (490, 240), and the 100 × 40 box ending there starts at (390, 200). Stretch ignores offset and
  // size.
  const UiBox parent{100, 50, 400, 200};
  const UiBox got = place(GetParam().rect, parent, 2.0f);
  const UiBox& want = GetParam().expected;
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.w, want.w);
  EXPECT_FLOAT_EQ(got.h, want.h);
}

// Sizes and offsets are reference pixels, here at 2 window pixels each.
INSTANTIATE_TEST_SUITE_P(
    Rects, Placing,
    ::testing::Values(PlaceCase{"centred",
                                UiRect{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, false},
                                {250, 130, 100, 40}},
                      PlaceCase{"top_left_corner",
                                UiRect{{0, 0}, {0, 0}, {0, 0}, {50, 20}, false},
                                {100, 50, 100, 40}},
                      PlaceCase{"bottom_right_pivot",
                                UiRect{{1, 1}, {1, 1}, {-5, -5}, {50, 20}, false},
                                {390, 200, 100, 40}},
                      PlaceCase{"offset_moves_right_and_down",
                                UiRect{{0, 0}, {0, 0}, {10, 10}, {5, 5}, false},
                                {120, 70, 10, 10}},
                      PlaceCase{"stretch_fills_the_parent",
                                UiRect{{0, 0}, {0, 0}, {10, 10}, {5, 5}, true},
                                {100, 50, 400, 200}}),
    [](const auto& info) { return std::string(info.param.what); });

// The smaller of width / 1280 and height / 720 decides: 2400 × 1080 gives 1.875 and 1.5, so 1.5.
// Held upright, the short side is measured against 720 instead: 1080 / 720 is 1.5.
TEST(CanvasScale, fits_the_reference_canvas_inside_any_window) {
  EXPECT_FLOAT_EQ(canvasScale(1280, 720), 1.0f);
  EXPECT_FLOAT_EQ(canvasScale(2560, 1440), 2.0f);
  EXPECT_FLOAT_EQ(canvasScale(2400, 1080), 1.5f);  // a wide phone: the height decides
  EXPECT_FLOAT_EQ(canvasScale(1280, 1280), 1.0f);  // a square tablet: the width decides
  EXPECT_FLOAT_EQ(canvasScale(720, 1280), 1.0f) << "held upright, the short side goes across";
  EXPECT_FLOAT_EQ(canvasScale(1080, 2400), 1.5f);
}

TEST(CanvasScale, a_subtitle_line_is_at_least_three_percent_of_the_short_side_either_way) {
  constexpr float kLineFont = 30;  // the HUD's subtitle lines, at 100 %
  // 800 × 600 is a close case: its scale is 800 / 1280 = 0.625, so the font is 18.75 pixels
  // against the 18 required.
  for (const Vec2 size : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{800, 600}, Vec2{1080, 2400},
                          Vec2{2400, 1080}, Vec2{1024, 1366}}) {
    const float px = kLineFont * canvasScale(size.x, size.y);
    EXPECT_GE(px, 0.03f * std::min(size.x, size.y)) << size.x << "x" << size.y;
  }
}

TEST(CanvasScale, held_upright_a_wide_element_is_narrowed_to_the_screen_and_kept_on_it) {
  UiRect wide;
  wide.size = {1000, 110};
  // At scale 1 the element would be 1000 pixels wide on a screen of 720, so place cuts it to the
  // parent's width and starts it at the left edge.
  const UiBox box = place(wide, {0, 0, 720, 1280}, canvasScale(720, 1280));
  EXPECT_FLOAT_EQ(box.x, 0);
  EXPECT_FLOAT_EQ(box.w, 720);
  UiRect aside;
  // 400 pixels is more than half of the 720 across, so an element set out from the middle would
  // begin off the screen unless place pulled it back.
  aside.offset = {-400, 0};
  aside.size = {200, 60};
  EXPECT_GE(place(aside, {0, 0, 720, 1280}, 1.0f).x, 0) << "an offset for a wide screen";
}

TEST(SpeakerNames, keep_a_contrast_of_four_and_a_half_to_one_on_their_backing_over_white) {
  // The shipped names are checked on the scenes (window_rules_test); here the measure itself.
  EXPECT_NEAR(contrastRatio({1, 1, 1}, {0, 0, 0}), 21.0f, 0.01f);
  // A dark backing over white leaves a grey of one minus its opacity, so an opacity of 0.6 leaves
  // 0.4. White behind it is the hardest case for light letters, as it gives the brightest grey.
  EXPECT_GE(contrastRatio({0.7f, 1.0f, 0.55f}, Vec3(1.0f - kSubtitleNameBacking)), 4.5f);
  EXPECT_LT(contrastRatio({0.55f, 0.85f, 0.4f}, Vec3(0.4f)), 4.5f) << "the old name on 0.6";
}

class LayoutTest : public ::testing::Test {
 protected:
  test::TestGame tg;
  // The object owns the new element. The reference lets a test change it before the build, or
  // compare its address with the element of a node afterwards.
  template <class T>
  T& element(engine::Object& o, UiRect rect) {
    auto* e = o.addComponent(std::make_unique<T>());
    e->rect = rect;
    return *e;
  }
};

TEST_F(LayoutTest, children_sit_in_their_parent_and_hidden_branches_are_left_out) {
  engine::Object& menu = tg.object("Menu");
  element<engine::Panel>(menu, UiRect{{0, 0}, {0, 0}, {100, 100}, {400, 300}, false});
  engine::Object& play = tg.object("Play", &menu);
  element<engine::Button>(play, UiRect{{1, 1}, {1, 1}, {0, 0}, {100, 50}, false});
  engine::Object& hidden = tg.object("Hidden");
  hidden.setActive(false);
  // This button is active itself; only its parent is switched off, and that must be enough to
  // leave it out.
  element<engine::Button>(tg.object("Inside", &hidden), UiRect{});

  const UiLayout l = UiLayout::build(tg.world(), 2560, 1440);
  // The indexing below needs both nodes, and it relies on a parent coming before its children.
  ASSERT_EQ(l.nodes().size(), 2u);
  EXPECT_EQ(l.nodes()[1].kind, UiKind::Button);
  // The panel covers 200..1000 × 200..800 window pixels; the button hangs in its bottom right.
  EXPECT_FLOAT_EQ(l.nodes()[1].box.x, 800);
  // At scale 2 the button is 200 × 100, so hanging from the panel's corner at (1000, 800) it
  // starts at (800, 700).
  EXPECT_FLOAT_EQ(l.nodes()[1].box.y, 700);
  EXPECT_EQ(l.controlAt({900, 750})->object, &play);
  EXPECT_EQ(l.controlAt({300, 300}), nullptr) << "a panel is no control";
  EXPECT_TRUE(l.anyControl());
}

TEST_F(LayoutTest, subtitle_lines_are_the_texts_of_the_subtitle_panel_or_boxed_ones) {
  // The role marks the group, not the name: an object merely called "Subtitle" is no group.
  engine::Object& subtitle = tg.object("Lines");
  subtitle.addComponent(std::make_unique<engine::SubtitleRole>());
  auto& named = element<engine::Text>(tg.object("Name", &tg.object("Subtitle")), UiRect{});
  // The text sits two levels below the role, so the role has to reach through the object between
  // them.
  auto& line =
      element<engine::Text>(tg.object("DruboText", &tg.object("DruboTextGB", &subtitle)), UiRect{});
  auto& boxed = element<engine::Text>(tg.object("Caption"), UiRect{});
  boxed.box = true;
  auto& plain = element<engine::Text>(tg.object("Title"), UiRect{});
  // Built only after box is set, because the mark is worked out during the build.
  const UiLayout l = UiLayout::build(tg.world(), 1280, 720);
  for (const UiNode& n : l.nodes()) {
    if (n.element == &line || n.element == &boxed) {
      EXPECT_TRUE(n.subtitle) << n.object->name();
    }
    if (n.element == &plain || n.element == &named) {
      EXPECT_FALSE(n.subtitle);
    }
  }
}

TEST_F(LayoutTest, the_touch_canvas_is_left_to_the_touch_controls) {
  engine::Object& canvas = tg.object("Controls");
  // The role takes out the whole branch below it, so the button gives no node and does not count
  // for anyControl.
  canvas.addComponent(std::make_unique<engine::TouchControlsRole>());
  element<engine::Button>(tg.object("Jump", &canvas), UiRect{});
  const UiLayout l = UiLayout::build(tg.world(), 1280, 720);
  EXPECT_TRUE(l.nodes().empty());
  EXPECT_FALSE(l.anyControl()) << "the controls must not free the cursor during play";
}

}  // namespace
}  // namespace dh::frontend
