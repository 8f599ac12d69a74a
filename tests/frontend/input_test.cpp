// Every device filling the one InputState the game reads: keys, gamepad, mouse, fingers, and
// presses that land on the scene's UI controls (which take them, so they are no key at all).
#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "engine/Builtins.h"
#include "engine/InputState.h"
#include "frontend/input/InputMapper.h"
#include "frontend/input/TouchControls.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::Button;
using engine::UiRect;

// Receives the calls a test button makes. Each hit adds one, so a test can tell a missed click (0)
// from a single one (1) or a doubled one.
struct Clicks : Script {
  int count = 0;
  void hit() { ++count; }
};

// Feeds device events to the mapper and reads the result from the game's own InputState. The order
// of the members matters: state refers into tg, and input is built from state, ui and touch, so
// those must be declared before it.
class InputTest : public ::testing::Test {
 protected:
  // The layout and the touch controls are both built for this size, so pointer positions in the
  // tests are in the same units as the control rectangles. Y grows downwards.
  static constexpr float kW = 1280, kH = 720;
  test::TestGame tg;
  engine::InputState& state = tg.game().inputState();
  UiPointer ui;
  TouchControls touch;
  InputMapper input{state, ui, touch};
  UiLayout layout;

  void SetUp() override {
    touch.layout(kW, kH);
    relayout();
  }
  // The layout is built from the world as it stands now, so call this again after adding, showing
  // or hiding a control. The layout object keeps its address, and the pointer handed to ui stays
  // valid for the life of the fixture.
  void relayout() {
    layout = UiLayout::build(tg.world(), kW, kH);
    ui.setLayout(&layout);
  }
  bool held(Key k) const { return state.down[static_cast<size_t>(k)]; }
  int presses(Key k) const { return state.pressCount[static_cast<size_t>(k)]; }
  // An axis nobody has written reads as zero, just like one written as zero, so a missing name
  // does not fail by itself.
  float axis(const char* name) const {
    auto it = state.axes.find(name);
    return it == state.axes.end() ? 0.0f : it->second;
  }
  // Closes the input side of a frame, at 60 per second. It does not run the game: a test that
  // checks what scripts would read must call tg.frame() afterwards.
  void frame() { input.endFrame(1.0f / 60); }

  // A 200×100 button centred at (cx, cy) in the reference canvas.
  Button& button(const std::string& name, float cx, float cy, Clicks& target) {
    engine::Object& o = tg.object(name);
    auto* b = o.addComponent(std::make_unique<Button>());
    // The second pair is the pivot: at one half, the position is the centre. A button at (640,
    // 360) covers 540 to 740 across and 310 to 410 down.
    b->rect = UiRect{{0, 0}, {0.5f, 0.5f}, {cx, cy}, {200, 100}, false};
    b->script = &target;
    // The pointer to a member of Clicks is cast to the general script operation type, which holds
    // only as long as the script set above really is a Clicks.
    b->op = static_cast<Operation>(&Clicks::hit);
    b->life = o.life();
    relayout();
    return *b;
  }
};

struct KeyCase {
  PhysicalKey physical;
  Key key;
};

// InputTest is already a gtest Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class KeyMapping : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapping, a_key_is_held_while_down_and_pressed_once) {
  const auto [physical, key] = GetParam();
  input.beginFrame();
  input.key(physical, 1, true);
  // The system's auto-repeat arrives as another key-down, and it must not raise the press count to
  // 2.
  input.key(physical, 1, true, /*repeat=*/true);
  frame();
  EXPECT_TRUE(held(key));
  EXPECT_EQ(presses(key), 1);

  // A frame without events: the held flag lasts until the release, while the press count belongs
  // to one frame and drops back to 0.
  input.beginFrame();
  frame();
  EXPECT_TRUE(held(key));
  EXPECT_EQ(presses(key), 0);

  input.beginFrame();
  input.key(physical, 1, false);
  frame();
  EXPECT_FALSE(held(key));
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyMapping,
    ::testing::Values(KeyCase{PhysicalKey::E, Key::E}, KeyCase{PhysicalKey::Space, Key::Space},
                      KeyCase{PhysicalKey::LeftShift, Key::LeftShift},
                      KeyCase{PhysicalKey::Escape, Key::Escape}, KeyCase{PhysicalKey::W, Key::W},
                      KeyCase{PhysicalKey::A, Key::A}, KeyCase{PhysicalKey::S, Key::S},
                      KeyCase{PhysicalKey::D, Key::D}, KeyCase{PhysicalKey::Up, Key::Up},
                      KeyCase{PhysicalKey::Down, Key::Down}, KeyCase{PhysicalKey::Left, Key::Left},
                      KeyCase{PhysicalKey::Right, Key::Right}),
    [](const auto& i) { return dh::test::caseName(keyName(i.param.physical)); });

// Both events land before the frame ends, so the key is already up when the game looks. The tap
// survives through the press count, not through the held flag.
TEST_F(InputTest, a_tap_between_two_frames_reaches_the_game_as_one_press) {
  input.beginFrame();
  input.key(PhysicalKey::E, 1, true);
  input.key(PhysicalKey::E, 1, false);
  frame();
  tg.frame();
  EXPECT_TRUE(tg.game().input().pressed(Key::E));
  EXPECT_FALSE(tg.game().input().held(Key::E));
}

TEST_F(InputTest, walking_keys_drive_the_game_axes) {
  input.beginFrame();
  input.key(PhysicalKey::W, 1, true);
  // The Left arrow pulls Horizontal to -1 just as W pushes Vertical to +1, so letters and arrows
  // can be mixed.
  input.key(PhysicalKey::Left, 2, true);
  frame();
  tg.frame();
  EXPECT_FLOAT_EQ(tg.game().input().axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(tg.game().input().axis("Horizontal"), -1.0f);
}

// A game key stays down while at least one source holds it. The second source adds no press, and
// the first release must not let go of the key.
TEST_F(InputTest, two_devices_on_one_key_make_one_press_and_hold_until_both_let_go) {
  input.beginFrame();
  input.key(PhysicalKey::Space, 1, true);
  input.padButton(PadButton::South, true);
  frame();
  EXPECT_EQ(presses(Key::Space), 1);

  input.beginFrame();
  input.key(PhysicalKey::Space, 1, false);
  frame();
  EXPECT_TRUE(held(Key::Space));

  input.beginFrame();
  input.padButton(PadButton::South, false);
  frame();
  EXPECT_FALSE(held(Key::Space));
}

TEST_F(InputTest, keys_the_game_has_no_name_for_still_count_as_any_key) {
  input.beginFrame();
  // Both keys arrive as PhysicalKey::Other, so the code in the second argument is what tells them
  // apart. Without it, releasing 40 would also release 41.
  input.key(PhysicalKey::Other, 40, true);
  input.key(PhysicalKey::Other, 41, true);
  input.key(PhysicalKey::Other, 40, false);
  frame();
  EXPECT_TRUE(state.otherKeyDown);  // 41 is still down
  tg.frame();
  EXPECT_TRUE(tg.game().input().anyHeld());

  input.beginFrame();
  input.key(PhysicalKey::Other, 41, false);
  frame();
  EXPECT_FALSE(state.otherKeyDown);
}

TEST_F(InputTest, a_click_on_a_button_is_the_buttons_and_no_key) {
  Clicks clicks;
  button("Start", 640, 360, clicks);
  const Vec2 on{640, 360};
  input.beginFrame();
  input.pointerDown(UiPointer::kMouse, on, false);
  frame();
  EXPECT_FALSE(state.otherKeyDown);
  EXPECT_EQ(clicks.count, 0) << "a button clicks on release";
  // Run the game while the mouse is still down on the button, the moment at which an "any key"
  // prompt could mistake the click for a key.
  tg.frame();
  EXPECT_FALSE(tg.game().input().anyHeld());

  input.beginFrame();
  input.pointerUp(UiPointer::kMouse, on, false);
  frame();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(state.otherKeyDown);
}

TEST_F(InputTest, a_click_on_nothing_is_any_key_while_held) {
  Clicks clicks;
  button("Start", 640, 360, clicks);
  input.beginFrame();
  // (50, 50) lies well outside the button, which starts at (540, 310), so nothing in the scene
  // claims the press and it falls through to "any key".
  input.pointerDown(UiPointer::kMouse, {50, 50}, false);
  frame();
  EXPECT_TRUE(state.otherKeyDown);
  input.beginFrame();
  input.pointerUp(UiPointer::kMouse, {50, 50}, false);
  frame();
  EXPECT_FALSE(state.otherKeyDown);
  EXPECT_EQ(clicks.count, 0);
}

// The button owns the pointer from the press on. A release elsewhere cancels the click, and the
// pointer does not turn into "any key" after leaving the button.
TEST_F(InputTest, letting_go_off_the_button_changes_the_mind) {
  Clicks clicks;
  button("Start", 640, 360, clicks);
  input.pointerDown(UiPointer::kMouse, {640, 360}, false);
  input.pointerMove(UiPointer::kMouse, {100, 100}, false);
  input.pointerUp(UiPointer::kMouse, {100, 100}, false);
  frame();
  EXPECT_EQ(clicks.count, 0);
  EXPECT_FALSE(state.otherKeyDown);
}

TEST_F(InputTest, a_hidden_button_takes_no_click) {
  Clicks clicks;
  Button& b = button("Start", 640, 360, clicks);
  b.owner().setActive(false);
  // Needed because the layout from button() was built while the object was still active.
  relayout();
  input.pointerDown(UiPointer::kMouse, {640, 360}, false);
  input.pointerUp(UiPointer::kMouse, {640, 360}, false);
  EXPECT_EQ(clicks.count, 0);
}

TEST_F(InputTest, the_topmost_of_two_overlapping_buttons_takes_the_click) {
  Clicks below, above;
  button("Below", 640, 360, below);
  button("Above", 700, 360, above);  // later in scene order: drawn on top
  // Below covers 540 to 740 and Above 600 to 800, so x = 680 is inside both and the order alone
  // decides.
  input.pointerDown(UiPointer::kMouse, {680, 360}, false);
  input.pointerUp(UiPointer::kMouse, {680, 360}, false);
  EXPECT_EQ(above.count, 1);
  EXPECT_EQ(below.count, 0);
}

TEST_F(InputTest, toggles_flip_on_click_and_sliders_follow_the_pointer) {
  engine::Object& o = tg.object("Options");
  auto* toggle = o.addComponent(std::make_unique<engine::ToggleComponent>());
  // Here the pivot is zero, so the position is a corner: the toggle covers 100 to 200 across and
  // 100 to 140 down.
  toggle->rect = UiRect{{0, 0}, {0, 0}, {100, 100}, {100, 40}, false};
  auto* slider = tg.object("Volume").addComponent(std::make_unique<engine::SliderComponent>());
  slider->rect = UiRect{{0, 0}, {0, 0}, {100, 300}, {400, 40}, false};
  slider->minValue = 0;
  slider->maxValue = 10;
  std::vector<float> heard;
  slider->addListener([&](float v) { heard.push_back(v); });
  relayout();

  input.pointerDown(UiPointer::kMouse, {120, 110}, false);
  input.pointerUp(UiPointer::kMouse, {120, 110}, false);
  EXPECT_TRUE(toggle->value());

  // A slider acts on the press, without waiting for a release. It runs from x = 100 to 500, so 200
  // gives (200 - 100) / 400 = 0.25, and 0.25 of the range 0 to 10 is 2.5.
  input.pointerDown(UiPointer::kMouse, {200, 320}, false);  // a quarter along
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  // The drag still belongs to the slider outside its rectangle, and the value is clamped to
  // maxValue.
  input.pointerMove(UiPointer::kMouse, {900, 320}, false);  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  input.pointerUp(UiPointer::kMouse, {900, 320}, false);
  // One call for each change: the release at the same spot must not report 10 a second time.
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.0f}));
  frame();
  EXPECT_FALSE(state.otherKeyDown);
}

TEST_F(InputTest, on_screen_buttons_and_stick_answer_as_keys_and_axes) {
  input.setTouchControlsShown(true);
  // Starts zeroed, so if no widget carries the label "E" the radius stays 0 and the assertion
  // below stops the test before it presses at (0, 0).
  TouchWidget e{};
  for (const auto& w : touch.widgets())
    if (std::string(w.label) == "E") e = w;
  ASSERT_GT(e.radius, 0);

  input.beginFrame();
  // Pointers 7 and 8 are separate fingers held at the same time, and each keeps its own control
  // until it lifts.
  input.pointerDown(7, e.center, true);
  // The finger lands at y = 320 and never moves: touching away from the stick's centre already
  // counts as a push.
  input.pointerDown(8, {150, kH - 400}, true);  // the left half: the stick, pushed up
  frame();
  EXPECT_TRUE(held(Key::E));
  EXPECT_EQ(presses(Key::E), 1);
  EXPECT_GT(axis("Vertical"), 0.5f);
  EXPECT_FALSE(state.otherKeyDown);

  input.beginFrame();
  input.pointerUp(7, e.center, true);
  input.pointerUp(8, {150, kH - 400}, true);
  frame();
  EXPECT_FALSE(held(Key::E));
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
}

TEST_F(InputTest, dragging_across_the_look_area_turns_as_mouse_x) {
  input.setTouchControlsShown(true);
  input.beginFrame();
  // x = 800 is in the right half of the 1280 wide screen, away from the stick's side.
  input.pointerDown(3, {800, 200}, true);
  input.pointerMove(3, {810, 200}, true);
  frame();
  EXPECT_GT(axis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(axis("Mouse Y"), 0.0f);
  // Look is the movement within one frame, not the distance from where the finger landed, so it
  // falls to zero though the finger is still down.
  input.beginFrame();
  frame();  // the finger rests: no turning
  EXPECT_FLOAT_EQ(axis("Mouse X"), 0.0f);
}

// The widgets are laid out in SetUp even while the controls are not shown, so their positions
// exist, but they must not catch a finger until setTouchControlsShown(true).
TEST_F(InputTest, without_the_on_screen_controls_a_tap_is_any_key) {
  TouchWidget e{};
  for (const auto& w : touch.widgets())
    if (std::string(w.label) == "E") e = w;
  input.beginFrame();
  input.pointerDown(7, e.center, true);
  frame();
  EXPECT_FALSE(held(Key::E));
  EXPECT_TRUE(state.otherKeyDown);
}

// Scene controls get the first claim on a finger, ahead of the on-screen stick, buttons and look
// area.
TEST_F(InputTest, a_finger_on_a_scene_button_is_the_buttons_even_over_the_controls) {
  Clicks clicks;
  button("Resume", 640, 360, clicks);
  input.setTouchControlsShown(true);
  input.pointerDown(5, {640, 360}, true);
  input.pointerUp(5, {640, 360}, true);
  frame();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FLOAT_EQ(axis("Mouse X"), 0.0f);
}

TEST_F(InputTest, a_resting_stick_inside_its_dead_zone_does_not_creep) {
  // Stick values are levels that last until the next report, unlike mouse motion. A deflection of
  // 0.1 is treated as rest and gives exactly 0.
  input.padAxis(PadAxis::LeftX, 0.1f);
  input.padAxis(PadAxis::LeftY, -0.1f);
  frame();
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  input.padAxis(PadAxis::LeftX, 0.0f);
  input.padAxis(PadAxis::LeftY, -1.0f);  // pushed up: forward
  input.padAxis(PadAxis::RightX, 1.0f);
  frame();
  EXPECT_FLOAT_EQ(axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(axis("Mouse X"), 1.0f);
}

TEST_F(InputTest, pad_buttons_map_to_the_games_keys) {
  const std::pair<PadButton, Key> map[] = {{PadButton::South, Key::Space},
                                           {PadButton::West, Key::E},
                                           {PadButton::Start, Key::Escape},
                                           {PadButton::LeftShoulder, Key::LeftShift}};
  for (const auto& [button, key] : map) {
    input.beginFrame();
    input.padButton(button, true);
    frame();
    EXPECT_TRUE(held(key)) << static_cast<int>(key);
    input.padButton(button, false);
    frame();
    EXPECT_FALSE(held(key)) << static_cast<int>(key);
  }
}

// A rebinding, then a press of one key: the game key it makes, if any (none: only "any key").
struct RebindCase {
  const char* name;
  Action action;
  std::optional<PhysicalKey> key;  // bound to the action, or else
  std::optional<PadButton> button;
  // The alternative held here also picks the device: a PhysicalKey goes in through key(), a
  // PadButton through padButton().
  std::variant<PhysicalKey, PadButton> pressed;
  std::optional<Key> expect;
};

class Rebound : public InputTest, public ::testing::WithParamInterface<RebindCase> {};

TEST_P(Rebound, a_press_is_what_the_player_bound_it_to) {
  const RebindCase& c = GetParam();
  Bindings b;
  // A refused binding stops the case here; otherwise it would go on and test the default bindings
  // instead.
  if (c.key) {
    ASSERT_TRUE(b.bindKey(c.action, *c.key));
  }
  if (c.button) {
    ASSERT_TRUE(b.bindButton(c.action, *c.button));
  }
  input.setBindings(b);
  // The key's enum value doubles as its code, so the press and the release name the same key.
  auto press = [&](bool down) {
    if (auto* k = std::get_if<PhysicalKey>(&c.pressed))
      input.key(*k, static_cast<int>(*k), down);
    else
      input.padButton(std::get<PadButton>(c.pressed), down);
  };
  input.beginFrame();
  press(true);
  frame();
  // Goes through all game keys, not just the expected one, so a press that also triggers its old
  // role is caught.
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    const bool want = c.expect && static_cast<size_t>(*c.expect) == i;
    EXPECT_EQ(state.down[i], want) << "game key " << i;
    EXPECT_EQ(state.pressCount[i], want ? 1 : 0) << "game key " << i;
  }
  // A press is either a game key or "any key", never both and never neither.
  EXPECT_EQ(state.otherKeyDown, !c.expect);
  input.beginFrame();
  press(false);
  frame();
  EXPECT_FALSE(state.otherKeyDown);
  if (c.expect) {
    EXPECT_FALSE(held(*c.expect));
  }
}

// Binding a key that already has a role swaps the two: W given to Interact leaves E walking
// forward. Binding one without a role, such as F, leaves the old key with none, so E becomes plain
// "any key".
const RebindCase kRebindCases[] = {
    {"the_new_key_interacts", Action::Interact, PhysicalKey::F, {}, PhysicalKey::F, Key::E},
    {"the_old_key_is_freed", Action::Interact, PhysicalKey::F, {}, PhysicalKey::E, {}},
    {"a_swapped_key_walks", Action::Interact, PhysicalKey::W, {}, PhysicalKey::E, Key::W},
    {"a_bound_arrow_leaves_walking",
     Action::Interact,
     PhysicalKey::Up,
     {},
     PhysicalKey::Up,
     Key::E},
    {"a_modifier_sprints",
     Action::Sprint,
     PhysicalKey::LeftCtrl,
     {},
     PhysicalKey::LeftCtrl,
     Key::LeftShift},
    {"a_keypad_key_walks", Action::Forward, PhysicalKey::Keypad8, {}, PhysicalKey::Keypad8, Key::W},
    {"the_new_button_skips_a_line",
     Action::Next,
     {},
     PadButton::RightShoulder,
     PadButton::RightShoulder,
     Key::Space},
    {"a_freed_button_is_any_key", Action::Next, {}, PadButton::RightShoulder, PadButton::South, {}},
    {"a_spare_button_takes_the_bound_role",
     Action::Sprint,
     {},
     PadButton::North,
     PadButton::North,
     Key::LeftShift},
    {"escape_pauses_whatever_is_bound",
     Action::Interact,
     PhysicalKey::F,
     {},
     PhysicalKey::Escape,
     Key::Escape},
};
// The case names become part of the gtest names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Rebound, ::testing::ValuesIn(kRebindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A release has to undo what the press did, not what the key means now. Looked up in the new
// bindings, E would release Key::W and leave Key::E stuck down.
TEST_F(InputTest, a_key_held_while_the_bindings_change_lets_go_of_what_it_pressed) {
  input.beginFrame();
  input.key(PhysicalKey::E, 8, true);
  input.padButton(PadButton::West, true);
  frame();
  ASSERT_TRUE(held(Key::E));
  Bindings b;
  b.bindKey(Action::Interact, PhysicalKey::W);  // E walks now
  b.bindButton(Action::Interact, PadButton::RightShoulder);
  input.setBindings(b);
  input.beginFrame();
  input.key(PhysicalKey::E, 8, false);
  input.padButton(PadButton::West, false);
  frame();
  EXPECT_FALSE(held(Key::E));
  EXPECT_FALSE(held(Key::W));
  EXPECT_FALSE(state.otherKeyDown);
}

// Two buttons of the same pad count as two sources for one game key, just like a keyboard and a
// pad: one press, held until both are up.
TEST_F(InputTest, a_bound_button_and_a_spare_one_on_the_same_key_hold_it_together) {
  input.padButton(PadButton::West, true);   // X, bound to interact
  input.padButton(PadButton::North, true);  // Y, interact while nothing is bound to it
  frame();
  EXPECT_EQ(presses(Key::E), 1);
  input.padButton(PadButton::West, false);
  frame();
  EXPECT_TRUE(held(Key::E));
  input.padButton(PadButton::North, false);
  frame();
  EXPECT_FALSE(held(Key::E));
}

TEST_F(InputTest, a_trigger_is_a_button_past_half_way_and_lets_go_below_a_third) {
  // The two thresholds keep a trigger from flickering around one point. 0.4 is too little on the
  // way up, 0.6 passes one half, 0.4 on the way back is still above a third, and 0.2 lets go.
  const float pulls[] = {0.4f, 0.6f, 0.4f, 0.2f};
  const bool sprinting[] = {false, true, true, false};
  for (size_t i = 0; i < std::size(pulls); ++i) {
    input.padAxis(PadAxis::LeftTrigger, pulls[i]);
    frame();
    EXPECT_EQ(held(Key::LeftShift), sprinting[i]) << "pulled to " << pulls[i];
  }
  Bindings b;
  b.bindButton(Action::Interact, PadButton::RightTrigger);
  input.setBindings(b);
  // Starts a new frame so that the count below covers this pull alone.
  input.beginFrame();
  input.padAxis(PadAxis::RightTrigger, 0.9f);
  frame();
  EXPECT_EQ(presses(Key::E), 1);
  input.padAxis(PadAxis::RightTrigger, 0.0f);
  frame();
  EXPECT_FALSE(held(Key::E));
}

TEST_F(InputTest, losing_focus_lets_go_of_everything_and_can_ask_for_the_pause) {
  input.beginFrame();
  input.key(PhysicalKey::W, 1, true);
  input.pointerDown(UiPointer::kMouse, {10, 10}, false);
  frame();
  ASSERT_TRUE(held(Key::W));

  input.beginFrame();
  // The keys are let go here without any release events, since those may go to another window. The
  // pause comes as an Escape tap: one press, with the key not left held.
  input.focusLost(/*pause=*/true);
  frame();
  EXPECT_FALSE(held(Key::W));
  EXPECT_FALSE(state.otherKeyDown);
  EXPECT_EQ(presses(Key::Escape), 1);
  EXPECT_FALSE(held(Key::Escape));

  // Without the request no Escape is pressed, and the one from the frame before must not be
  // counted again.
  input.beginFrame();
  input.focusLost(/*pause=*/false);
  frame();
  EXPECT_EQ(presses(Key::Escape), 0);
}

TEST_F(InputTest, invert_look_reverses_up_and_down_for_mouse_and_stick) {
  input.mouseMotion(3, 5);
  input.padAxis(PadAxis::RightY, -1.0f);
  frame();
  EXPECT_FLOAT_EQ(state.mouseDy, 5.0f);
  EXPECT_FLOAT_EQ(axis("Mouse Y"), 1.0f);

  // The new frame clears the mouse motion, so the second (3, 5) does not add up to (6, 10). The
  // stick is not reported again and still stands at -1.
  input.beginFrame();
  input.setInvertLook(true);
  input.mouseMotion(3, 5);
  frame();
  // Inverting touches the vertical direction alone; sideways motion keeps its sign.
  EXPECT_FLOAT_EQ(state.mouseDx, 3.0f);
  EXPECT_FLOAT_EQ(state.mouseDy, -5.0f);
  EXPECT_FLOAT_EQ(axis("Mouse Y"), -1.0f);
}

// Scale and inversion combine: 3 becomes 6, 5 becomes -10, and the stick's 1 becomes -2. The
// stick's axis is not clamped back to the range -1 to 1 after scaling.
TEST_F(InputTest, the_players_look_sensitivity_scales_mouse_and_stick_alike) {
  input.setLookScale(2.0f);
  input.setInvertLook(true);
  input.mouseMotion(3, 5);
  input.padAxis(PadAxis::RightY, -1.0f);
  frame();
  EXPECT_FLOAT_EQ(state.mouseDx, 6.0f);
  EXPECT_FLOAT_EQ(state.mouseDy, -10.0f);
  EXPECT_FLOAT_EQ(axis("Mouse Y"), -2.0f) << "the scene's own factor applies on top";
}

}  // namespace
}  // namespace dh::frontend
