// Working the scene's menus with only a gamepad or a keyboard: the focus moves to the nearest
// control in the pressed direction, A or Enter works it, and what the menu takes is no key to
// the game behind it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/Builtins.h"
#include "engine/InputState.h"
#include "engine/prefs/Checkpoint.h"
#include "frontend/input/InputMapper.h"
#include "frontend/input/TouchControls.h"
#include "frontend/ui/UiFocus.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

using engine::UiRect;

// One instance serves every Button that control() makes, so count is the total of clicks over all
// buttons in a test, not the clicks of one of them.
struct Clicks : Script {
  int count = 0;
  void hit() { ++count; }
};

class FocusTest : public ::testing::Test {
 protected:
  test::TestGame tg;
  // Members are built in the order they stand in: tg has to come before this reference into its
  // game, and state, ui and touch before the input mapper that is constructed from them.
  engine::InputState& state = tg.game().inputState();
  UiPointer ui;
  TouchControls touch;
  UiFocus focus;
  InputMapper input{state, ui, touch};
  // ui and focus are given this member's address, so it is assigned anew in place and has to live
  // as long as they are used.
  UiLayout layout;
  Clicks clicks;
  // The object last made under each name, not owned here. A test that destroys one leaves a stale
  // pointer until control() is called with that name again.
  std::map<std::string, engine::Object*> objects;

  void SetUp() override {
    touch.layout(1280, 720);
    input.setUiFocus(&focus);
    input.setUiNavigation(true);
    relayout();
  }
  // The layout is a snapshot of the world, so call this after adding, hiding or destroying an
  // object and before reading the focus. It rebuilds first and then hands the new layout to both
  // the pointer and the focus, which keeps the two working on the same controls.
  void relayout() {
    layout = UiLayout::build(tg.world(), 1280, 720);
    ui.setLayout(&layout);
    focus.setLayout(&layout);
  }
  // A 200×100 control centred at (cx, cy) in the reference canvas (here one window pixel each).
  template <class C>
  C& control(const std::string& name, float cx, float cy) {
    // Builds the object, gives it a component of type C and lays the screen out again, so the
    // control can be focused as soon as this returns. With cx 640 and cy 100 the box runs from 540
    // to 740 across and from 50 to 150 down.
    engine::Object& o = tg.object(name);
    objects[name] = &o;
    auto* c = o.addComponent(std::make_unique<C>());
    c->rect = UiRect{{0, 0}, {0.5f, 0.5f}, {cx, cy}, {200, 100}, false};
    // Decided at compile time, because the template is also built for toggles and sliders, which
    // are not wired to the click counter.
    if constexpr (std::is_same_v<C, engine::Button>) {
      c->script = &clicks;
      // A pointer to a member of a derived class does not convert to one of its base by itself,
      // hence the cast. It holds because script points at a Clicks.
      c->op = static_cast<Operation>(&Clicks::hit);
      c->life = o.life();
    }
    relayout();
    return *c;
  }
  // Gives an empty name when nothing has the focus, so a test can compare the result without
  // checking for null first.
  std::string focusedName() const {
    const UiNode* n = focus.focusedNode();
    return n ? n->object->name() : "";
  }
  // Looks at the press counts as well as the held flags: the devices below press and release
  // before this is read, and a check of held keys alone could miss such a press.
  bool anyGameKey() const {
    for (bool d : state.down)
      if (d) return true;
    for (int p : state.pressCount)
      if (p) return true;
    return state.otherKeyDown;
  }
  // Ends an input frame of dt seconds; a held direction repeats by this time, so the repeat tests
  // pass long frames instead of waiting. It does not begin a frame: tests that need that call
  // input.beginFrame() themselves.
  void frame(float dt = 1.0f / 60) { input.endFrame(dt); }
};

// Two rows, with a control between them a little nearer on the diagonal than the next one in
// the row; and one far out on the lower right.
class Nearest : public FocusTest {
 protected:
  // Measured between centres, Between is about 297 from A (250 across, 160 down) while B is 400
  // away, so a plain nearest-centre search going right from A would pick the wrong one.
  void SetUp() override {
    FocusTest::SetUp();
    control<engine::Button>("A", 200, 100);
    control<engine::Button>("B", 600, 100);
    control<engine::ToggleComponent>("Between", 450, 260);
    control<engine::SliderComponent>("C", 200, 400);
    control<engine::Button>("D", 900, 400);
  }
  // The reference points into the current layout and is good only until the next relayout(). An
  // unknown name throws, so a misspelt case fails instead of being compared with some other box.
  const UiBox& boxOf(const std::string& name) const {
    for (const UiNode& n : layout.nodes())
      if (n.object->name() == name) return n.box;
    throw std::runtime_error(name);
  }
};

TEST_F(Nearest, picks_the_nearest_control_that_way_preferring_its_own_row) {
  struct Case {
    const char* from;
    NavDir dir;
    const char* want;  // "" for nothing that way
  };
  // Three cases need the preference for the row: A to B, C to D and D to C all pass over Between,
  // whose centre is nearer. Down from B is the opposite case: no control lies straight below, and
  // Between (150 across, 160 down) wins over D (300 across, 300 down).
  const Case cases[] = {
      {"A", NavDir::Right, "B"}, {"A", NavDir::Down, "C"},       {"A", NavDir::Up, ""},
      {"A", NavDir::Left, ""},   {"B", NavDir::Left, "A"},       {"C", NavDir::Right, "D"},
      {"D", NavDir::Up, "B"},    {"B", NavDir::Down, "Between"}, {"D", NavDir::Left, "C"},
  };
  for (const Case& c : cases) {
    // Asks the search directly, without a focus, so no case depends on where the one before it
    // ended.
    const UiNode* got = nearestInDirection(layout, boxOf(c.from), c.dir);
    EXPECT_EQ(got ? got->object->name() : "", c.want) << "from " << c.from;
  }
}

TEST_F(Nearest, the_first_press_shows_the_focus_and_the_edge_keeps_it) {
  EXPECT_EQ(focus.focused(), nullptr);  // nothing shows for a mouse player
  EXPECT_TRUE(focus.navigate(NavDir::Right));
  EXPECT_EQ(focusedName(), "A");  // the top left, not a step already
  // Nothing lies above A, yet navigate() still returns true: the result says that the menu took
  // the press, not that the focus moved.
  EXPECT_TRUE(focus.navigate(NavDir::Up));
  EXPECT_EQ(focusedName(), "A");
  EXPECT_TRUE(focus.navigate(NavDir::Right));
  EXPECT_EQ(focusedName(), "B");
  EXPECT_EQ(clicks.count, 0);
}

// The same menu worked from the keyboard and from the pad.
struct Device {
  const char* name;
  // One whole press and release in the given direction, so no key stays held between steps and no
  // repeat can add a step of its own.
  std::function<void(InputMapper&, NavDir)> step;
  std::function<void(InputMapper&)> accept;
};

class Working : public FocusTest, public ::testing::WithParamInterface<Device> {};

TEST_P(Working, activation_clicks_flips_and_left_right_steps_a_slider) {
  // The three controls stand in one column, 150 apart, so a single Down or Up goes from each to
  // its neighbour.
  control<engine::Button>("Start", 640, 100);
  auto& toggle = control<engine::ToggleComponent>("Subtitles", 640, 250);
  auto& slider = control<engine::SliderComponent>("Volume", 640, 400);
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.setValue(9);
  const Device& dev = GetParam();

  dev.accept(input);  // before any direction: only shows the focus
  EXPECT_EQ(focusedName(), "Start");
  EXPECT_EQ(clicks.count, 0);
  dev.accept(input);
  EXPECT_EQ(clicks.count, 1);

  // The focus is already on Start, so one Down reaches the toggle. Accepting twice shows that each
  // press flips it, on and then off, rather than only switching it on.
  dev.step(input, NavDir::Down);
  dev.accept(input);
  EXPECT_TRUE(toggle.value());
  dev.accept(input);
  EXPECT_FALSE(toggle.value());

  dev.step(input, NavDir::Down);
  EXPECT_EQ(focusedName(), "Volume");
  dev.step(input, NavDir::Right);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);  // stops at the end, not past it
  // On a slider, left and right change the value instead of moving the focus. From 10, two steps
  // give 9 and then 8, so a step is 1 on this range of 0 to 10.
  dev.step(input, NavDir::Left);
  dev.step(input, NavDir::Left);
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  dev.accept(input);  // nothing to do on a slider
  EXPECT_FLOAT_EQ(slider.value(), 8.0f);
  EXPECT_EQ(focusedName(), "Volume");

  // Up and down still leave a slider. The click count stays at 1 afterwards, as only Start is
  // wired to the counter.
  dev.step(input, NavDir::Up);
  EXPECT_EQ(focusedName(), "Subtitles");
  EXPECT_EQ(clicks.count, 1);
  frame();
  EXPECT_FALSE(anyGameKey());
}

// The last arm takes whatever is not Up, Down or Left, so a direction added to NavDir would come
// out as Right here, and in dpadButton() below, without a compile error.
PhysicalKey arrowKey(NavDir d) {
  return d == NavDir::Up     ? PhysicalKey::Up
         : d == NavDir::Down ? PhysicalKey::Down
         : d == NavDir::Left ? PhysicalKey::Left
                             : PhysicalKey::Right;
}

PadButton dpadButton(NavDir d) {
  return d == NavDir::Up     ? PadButton::DpadUp
         : d == NavDir::Down ? PadButton::DpadDown
         : d == NavDir::Left ? PadButton::DpadLeft
                             : PadButton::DpadRight;
}

// The last argument makes each device's name part of its test's name, so the names must be unique
// and hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Devices, Working,
                         ::testing::Values(Device{"keyboard",
                                                  [](InputMapper& in, NavDir d) {
                                                    in.key(arrowKey(d), 1, true);
                                                    in.key(arrowKey(d), 1, false);
                                                  },
                                                  [](InputMapper& in) {
                                                    in.key(PhysicalKey::Enter, 40, true);
                                                    in.key(PhysicalKey::Enter, 40, false);
                                                  }},
                                           Device{"pad",
                                                  [](InputMapper& in, NavDir d) {
                                                    in.padButton(dpadButton(d), true);
                                                    in.padButton(dpadButton(d), false);
                                                  },
                                                  [](InputMapper& in) {
                                                    in.padButton(PadButton::South, true);
                                                    in.padButton(PadButton::South, false);
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FocusTest, presses_the_menu_takes_are_no_key_but_walking_ones_still_are) {
  // A screen of controls up: not even "any key" hears the presses that work it.
  control<engine::Button>("Accept", 640, 300);
  input.beginFrame();
  input.key(PhysicalKey::Down, 1, true);
  // A repeat sent by the keyboard while the key is held must be taken like the first press, or
  // holding an arrow in a menu would reach the game.
  input.key(PhysicalKey::Down, 1, true, /*repeat=*/true);
  input.key(PhysicalKey::Enter, 40, true);
  input.padButton(PadButton::DpadUp, true);
  input.padButton(PadButton::South, true);
  frame();
  EXPECT_FALSE(anyGameKey());
  // The releases get a frame of their own: a press the menu took must not show up in the game when
  // it is let go either.
  input.beginFrame();
  input.key(PhysicalKey::Down, 1, false);
  input.key(PhysicalKey::Enter, 40, false);
  input.padButton(PadButton::DpadUp, false);
  input.padButton(PadButton::South, false);
  frame();
  EXPECT_FALSE(anyGameKey());

  // An unrelated key is still any key.
  input.beginFrame();
  input.key(PhysicalKey::Other, 41, true);
  frame();
  EXPECT_TRUE(state.otherKeyDown);
  input.key(PhysicalKey::Other, 41, false);

  // Walking (the cursor captured): arrows and A are the game's again, and the focus stays put.
  const std::string before = focusedName();
  // The control is still on screen and in the layout, so this switch alone is what gives the keys
  // back to the game.
  input.setUiNavigation(false);
  input.beginFrame();
  input.key(PhysicalKey::Up, 1, true);
  input.padButton(PadButton::South, true);
  frame();
  EXPECT_TRUE(state.down[static_cast<size_t>(Key::Up)]);
  // The pad's A reaches the game as Space, and its one press is counted once.
  EXPECT_EQ(state.pressCount[static_cast<size_t>(Key::Space)], 1);
  EXPECT_EQ(focusedName(), before);
}

// Navigation is on, as SetUp() leaves it, but the layout holds no control. The focus then has
// nothing to take the presses for, and they go on to the game, where the pad's left arrives as A.
TEST_F(FocusTest, with_no_control_showing_the_keys_pass_to_the_game) {
  input.beginFrame();
  input.key(PhysicalKey::Enter, 40, true);
  input.padButton(PadButton::DpadLeft, true);
  frame();
  EXPECT_TRUE(state.otherKeyDown);                       // "press any key"
  EXPECT_TRUE(state.down[static_cast<size_t>(Key::A)]);  // steps left
  EXPECT_EQ(focus.focused(), nullptr);
}

TEST_F(FocusTest, a_key_held_before_the_menu_came_up_is_still_let_go) {
  control<engine::Button>("Resume", 640, 300);
  input.setUiNavigation(false);
  input.beginFrame();
  input.key(PhysicalKey::Up, 1, true);
  frame();
  input.setUiNavigation(true);
  input.beginFrame();
  // The game saw this key go down, so it must see it come up even though the menu now has
  // navigation. If the menu kept the release, Up would stay held in the game after the menu
  // closes.
  input.key(PhysicalKey::Up, 1, false);
  frame();
  EXPECT_FALSE(state.down[static_cast<size_t>(Key::Up)]);
}

TEST_F(FocusTest, focus_goes_when_its_control_does) {
  // The same steps run twice, first hiding the control and then destroying it. Each pass must end
  // with no focus and no Keep, because the next one counts on its first Down only showing the
  // focus.
  for (const bool destroy : {false, true}) {
    control<engine::Button>("Keep", 640, 100);
    control<engine::Button>("Gone", 640, 300);
    focus.navigate(NavDir::Down);
    // The first Down shows the focus on Keep, the top control; this second one moves it to Gone.
    focus.navigate(NavDir::Down);
    ASSERT_EQ(focusedName(), "Gone");
    if (destroy) {
      objects["Gone"]->destroy();
      tg.world().flushDestroyed();
    } else {
      objects["Gone"]->setActive(false);
    }
    relayout();
    EXPECT_EQ(focus.focused(), nullptr) << (destroy ? "destroyed" : "hidden");
    // The next press starts again from what is left, and A on nothing clicks nothing.
    input.key(PhysicalKey::Enter, 40, true);
    EXPECT_EQ(focusedName(), "Keep");
    EXPECT_EQ(clicks.count, 0);
    // Let go here so that Enter in the second pass is a new press and not one still held.
    input.key(PhysicalKey::Enter, 40, false);
    objects["Keep"]->destroy();
    tg.world().flushDestroyed();
    relayout();
  }
}

TEST_F(FocusTest, a_held_dpad_or_stick_repeats_after_a_pause_and_the_stick_has_a_dead_zone) {
  // The centres run from 40 to 600 in steps of 80 while each box is 100 tall, so neighbours
  // overlap by 20; a step must still go down exactly one row.
  for (int i = 0; i < 8; ++i) control<engine::Button>("Row" + std::to_string(i), 640, 40 + 80 * i);
  focus.navigate(NavDir::Down);  // shows the focus on the top row
  auto row = [&] { return focusedName(); };

  // The press steps at once, before any frame has passed. Held for 0.3 seconds it adds nothing; at
  // 0.45 in all it has repeated once, and from then on it repeats every kInterval.
  input.padButton(PadButton::DpadDown, true);
  EXPECT_EQ(row(), "Row1");
  frame(0.3f);  // not yet
  EXPECT_EQ(row(), "Row1");
  frame(0.15f);  // past the first delay
  EXPECT_EQ(row(), "Row2");
  frame(NavRepeat::kInterval);
  EXPECT_EQ(row(), "Row3");
  input.padButton(PadButton::DpadDown, false);
  // A full second after the release would be long enough for more repeats, so staying on Row3
  // shows that letting go ended them.
  frame(1.0f);
  EXPECT_EQ(row(), "Row3");

  input.padAxis(PadAxis::LeftY, 0.4f);  // past the dead zone, short of a step
  frame();
  EXPECT_EQ(row(), "Row3");
  input.padAxis(PadAxis::LeftY, 0.9f);
  frame();
  EXPECT_EQ(row(), "Row4");
  EXPECT_FLOAT_EQ(state.axes["Vertical"], 0.0f);  // the menu's, not the player's
  // One long frame, past the first delay, gives a single step and not a burst: Row4 to Row5.
  frame(0.5f);
  EXPECT_EQ(row(), "Row5");
  // The stick goes back to the centre for a frame before it is pushed the other way. Positive
  // LeftY moves down the rows and negative moves up.
  input.padAxis(PadAxis::LeftY, 0.0f);
  frame();
  input.padAxis(PadAxis::LeftY, -0.9f);
  frame();
  EXPECT_EQ(row(), "Row4");
}

}  // namespace
}  // namespace dh::frontend

namespace dh::frontend {
namespace {

TEST(PauseScreenFocus, the_first_down_reaches_resume_not_the_settings_beside_it) {
  test::TestGame tg;
  tg.useData(DH_TEST_DATA "/../../data");
  tg.load("FirstNight");
  tg.frame();
  engine::Object* menu = tg.world().find("PauseScreen/PauseMenu");
  ASSERT_TRUE(menu);
  // The menu is shown directly rather than by pausing the game, so the test depends only on how
  // the scene's controls are laid out.
  menu->setActive(true);
  const UiLayout layout = UiLayout::build(tg.world(), 1280, 720);
  UiFocus focus;
  focus.setLayout(&layout);
  // With no focus showing yet, this press picks the starting control instead of moving from one,
  // so it is that choice which is checked here.
  focus.navigate(NavDir::Down);
  ASSERT_TRUE(focus.focusedNode());
  EXPECT_EQ(focus.focusedNode()->object, tg.world().find("PauseScreen/PauseMenu/Resume"));
}

}  // namespace
}  // namespace dh::frontend

namespace dh::frontend {
namespace {

// The main menu over a stored checkpoint, worked with each thing a player holds: Continue
// takes the focus first; New game only asks, naming the night that would be lost; No puts the
// menu back as it was; Yes starts again from the intro with nothing left to continue.
struct MenuWay {
  const char* name;
  bool focus;  // works the focus (keys, pad) rather than pointing (mouse, finger)
  // Empty for the mouse and touch ways, as is accept. Calling an empty std::function throws, so
  // check focus before using either.
  std::function<void(InputMapper&, NavDir)> step;
  std::function<void(InputMapper&)> accept;
  long pointer = 0;
};

class MenuOverCheckpoint : public ::testing::TestWithParam<MenuWay> {
 protected:
  test::TestGame tg;
  engine::InputState& state = tg.game().inputState();
  UiPointer ui;
  TouchControls touch;
  UiFocus focus;
  InputMapper input{state, ui, touch};
  UiLayout layout;

  void SetUp() override {
    tg.useData(DH_TEST_DATA "/../../data");
    // Saved before the main menu is loaded, so the menu comes up with a night to continue.
    tg.game().checkpoints().save("FifthNight");
    tg.load("MainMenu");
    tg.frame();
    // The consent question answered on an earlier day.
    tg.world().find("GdprCanvas")->setActive(false);
    tg.world().find("GameCanvas")->setActive(true);
    tg.frame();
    input.setUiFocus(&focus);
    input.setUiNavigation(true);
    relayout();
  }
  void relayout() {
    layout = UiLayout::build(tg.world(), 1280, 720);
    ui.setLayout(&layout);
    focus.setLayout(&layout);
  }
  // The path must exist in the scene, hidden or not, as the result of find() is used unchecked. An
  // object under a hidden parent counts as not shown.
  bool shown(const char* path) { return tg.world().find(path)->activeInHierarchy(); }
  std::string focused() const {
    const UiNode* n = focus.focusedNode();
    return n ? n->object->name() : "";
  }
  // Works the named control in the way under test, then runs a frame and lays out again, so the
  // caller sees the screen that results. A failed ASSERT in here leaves only this helper; the test
  // that called it goes on.
  void choose(const std::string& name) {
    const MenuWay& way = GetParam();
    if (way.focus) {
      // Goes down first and then right, stopping as soon as the name has the focus. The limit of
      // eight steps each way turns a control that cannot be reached into a failure instead of an
      // endless loop.
      for (int i = 0; i < 8 && focused() != name; ++i) way.step(input, NavDir::Down);
      for (int i = 0; i < 8 && focused() != name; ++i) way.step(input, NavDir::Right);
      ASSERT_EQ(focused(), name);
      way.accept(input);
    } else {
      const UiNode* node = nullptr;
      for (const UiNode& n : layout.nodes())
        if (n.object->name() == name && n.interactive()) node = &n;
      ASSERT_TRUE(node) << name;
      const Vec2 c = node->box.center();
      // Pressing and releasing at the same point, the middle of the box, makes a click. Both
      // halves must report that the interface took them.
      EXPECT_TRUE(ui.down(way.pointer, c));
      EXPECT_TRUE(ui.up(way.pointer, c));
    }
    // The order matters: the input frame is closed, the game then runs a frame on what was chosen,
    // and only after that is the layout rebuilt from the changed scene.
    input.endFrame(1.0f / 60);
    tg.frame();
    relayout();
  }
};

TEST_P(MenuOverCheckpoint, new_game_asks_first_and_no_keeps_the_night) {
  if (GetParam().focus) {
    GetParam().accept(input);  // before any direction: shows where the focus starts
    EXPECT_EQ(focused(), "ContinueButton");
  }
  EXPECT_FALSE(shown("GameCanvas/StartButton"));
  EXPECT_FALSE(shown("GameCanvas/PressAnyKey"));

  choose("NewGameButton");
  ASSERT_TRUE(shown("GameCanvas/ConfirmNewGame"));
  EXPECT_EQ(
      tg.world().find("GameCanvas/ConfirmNewGame/Question")->component<engine::Text>()->text(),
      "Start a new game? Your progress at the fifth night will be lost.");
  EXPECT_FALSE(shown("GameCanvas/ContinueButton"));
  EXPECT_FALSE(shown("GameCanvas/SettingsPanel"));

  choose("No");
  EXPECT_FALSE(shown("GameCanvas/ConfirmNewGame"));
  EXPECT_TRUE(shown("GameCanvas/ContinueButton"));
  EXPECT_TRUE(shown("GameCanvas/NewGameButton"));
  EXPECT_FALSE(shown("GameCanvas/StartButton"));
  EXPECT_EQ(tg.game().sceneName(), "MainMenu");
  EXPECT_EQ(tg.game().progress().savedScene(), "FifthNight");

  // Asked a second time after No, which also shows that refusing leaves the button working.
  choose("NewGameButton");
  choose("Yes");
  EXPECT_EQ(tg.game().sceneName(), "StartAnimation");
  EXPECT_EQ(tg.game().progress().savedScene(), "");
}

// Mouse and touch differ only in the pointer id they pass; they leave the step and accept
// functions empty because choose() clicks the control's box for them.
INSTANTIATE_TEST_SUITE_P(Ways, MenuOverCheckpoint,
                         ::testing::Values(MenuWay{"keyboard", true,
                                                   [](InputMapper& in, NavDir d) {
                                                     in.key(arrowKey(d), 1, true);
                                                     in.key(arrowKey(d), 1, false);
                                                   },
                                                   [](InputMapper& in) {
                                                     in.key(PhysicalKey::Enter, 40, true);
                                                     in.key(PhysicalKey::Enter, 40, false);
                                                   }},
                                           MenuWay{"pad", true,
                                                   [](InputMapper& in, NavDir d) {
                                                     in.padButton(dpadButton(d), true);
                                                     in.padButton(dpadButton(d), false);
                                                   },
                                                   [](InputMapper& in) {
                                                     in.padButton(PadButton::South, true);
                                                     in.padButton(PadButton::South, false);
                                                   }},
                                           MenuWay{"mouse", false, nullptr, nullptr,
                                                   UiPointer::kMouse},
                                           MenuWay{"touch", false, nullptr, nullptr, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dh::frontend
