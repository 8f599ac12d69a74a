// What the window decides from the game: pausing when the player leaves the window, when the
// mouse looks around and when the cursor is free, and when the touch controls belong on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Builtins.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/window/WindowRules.h"
#include "support/TestSupport.h"

namespace dh::frontend {
namespace {

class WindowRules : public ::testing::Test {
 protected:
  test::TestGame tg;
  // An object carrying role R.
  template <class R>
  engine::Object& withRole(const char* name, engine::Object* parent = nullptr) {
    engine::Object& o = tg.object(name, parent);
    o.addComponent(std::make_unique<R>());
    return o;
  }
  bool looks(bool focused = true, bool overlay = false) {
    const UiLayout layout = UiLayout::build(tg.world(), 1280, 720);
    return mouseLooks(tg.game(), layout, focused, overlay);
  }
};

TEST_F(WindowRules, leaving_the_window_pauses_only_a_scene_with_a_pause_screen) {
  EXPECT_FALSE(pausesOnFocusLoss(tg.game())) << "the logo, the menu: nothing to pause";
  tg.object("PauseScreen");
  EXPECT_FALSE(pausesOnFocusLoss(tg.game())) << "the role makes a pause screen, not the name";
  engine::Object& screen = withRole<engine::PauseScreenRole>("Pause");
  EXPECT_TRUE(pausesOnFocusLoss(tg.game()));
  screen.setActive(false);
  EXPECT_FALSE(pausesOnFocusLoss(tg.game()));
}

TEST_F(WindowRules, a_game_already_paused_is_not_paused_again) {
  withRole<engine::PauseScreenRole>("Pause");
  tg.game().setTimeScale(0.0f);
  EXPECT_FALSE(pausesOnFocusLoss(tg.game()));
  tg.game().setTimeScale(1.0f);
  tg.game().setAudioPaused(true);
  EXPECT_FALSE(pausesOnFocusLoss(tg.game()));
}

TEST_F(WindowRules, the_player_has_paused_only_while_the_pause_menu_shows) {
  engine::Object& screen = withRole<engine::PauseScreenRole>("Pause");
  tg.game().setTimeScale(0.0f);
  EXPECT_FALSE(pauseMenuShown(tg.world())) << "a clock held for a title card is no pause";
  engine::Object& menu = withRole<engine::PauseMenuRole>("Menu", &screen);
  EXPECT_TRUE(pauseMenuShown(tg.world()));
  menu.setActive(false);
  EXPECT_FALSE(pauseMenuShown(tg.world()));
  menu.setActive(true);
  screen.setActive(false);
  EXPECT_FALSE(pauseMenuShown(tg.world())) << "shown only as the screen above it shows";
}

TEST_F(WindowRules, the_mouse_looks_only_while_he_walks_and_nothing_wants_a_pointer) {
  EXPECT_FALSE(looks()) << "no player: a menu or a cut scene";
  tg.player();
  EXPECT_TRUE(looks());
  EXPECT_FALSE(looks(/*focused=*/false));
  EXPECT_FALSE(looks(true, /*overlay=*/true));

  tg.game().setTimeScale(0.0f);  // the pause screen is up
  EXPECT_FALSE(looks());
  tg.game().setTimeScale(1.0f);

  engine::Object& menu = tg.object("Menu");
  menu.addComponent(std::make_unique<engine::Button>());
  EXPECT_FALSE(looks()) << "a button on screen frees the cursor";
  menu.setActive(false);
  EXPECT_TRUE(looks());
}

// The options' corner button shows on a screen of controls with the cursor free, not over a
// scene where nothing can be clicked (the logo, a cut scene, a scare).
TEST_F(WindowRules, the_options_button_shows_only_where_something_can_be_clicked) {
  auto shown = [&](bool mouseLooking) {
    const UiLayout layout = UiLayout::build(tg.world(), 1280, 720);
    return optionsButtonShown(tg.world(), layout, mouseLooking);
  };
  engine::Object& card = tg.object("Card");
  card.addComponent(std::make_unique<engine::Text>());
  EXPECT_FALSE(shown(false)) << "a text is nothing to click";
  engine::Object& menu = tg.object("Menu");
  menu.addComponent(std::make_unique<engine::Button>());
  EXPECT_TRUE(shown(false));
  EXPECT_FALSE(shown(true)) << "not while the mouse looks around";
  menu.setActive(false);
  EXPECT_FALSE(shown(false));
}

// The sleep screen and the toilet visit look through a camera of their own: no aiming dot, no
// options button. The player's eyes, or a menu's camera, are not a stand-in.
TEST_F(WindowRules, a_stand_in_view_is_a_camera_of_play_not_the_players) {
  engine::Object& menuCam = tg.object("MenuCamera");
  menuCam.addComponent(std::make_unique<engine::Camera>());
  EXPECT_FALSE(standInView(tg.world())) << "a menu's camera: not a scene of play";
  menuCam.setActive(false);
  withRole<engine::PauseScreenRole>("Pause");
  EXPECT_FALSE(standInView(tg.world())) << "no camera at all";
  engine::Object& player = tg.player();
  engine::Object& eyes = tg.object("Head", &player);
  eyes.addComponent(std::make_unique<engine::Camera>());
  EXPECT_FALSE(standInView(tg.world())) << "his own eyes, a child of the player";
  engine::Object& bedView = tg.object("SleepView");
  bedView.addComponent(std::make_unique<engine::Camera>());
  bedView.setActive(false);
  EXPECT_FALSE(standInView(tg.world()));
  player.setActive(false);
  bedView.setActive(true);
  EXPECT_TRUE(standInView(tg.world())) << "the player gone, the bed's camera looks";
}

TEST_F(WindowRules, the_touch_controls_follow_their_canvas) {
  EXPECT_FALSE(touchCanvasActive(tg.world()));
  engine::Object& holder = tg.object("Hud");
  tg.object("ControllerCanvas");
  EXPECT_FALSE(touchCanvasActive(tg.world())) << "the role places the controls, not the name";
  engine::Object& canvas = withRole<engine::TouchControlsRole>("Controls", &holder);
  EXPECT_TRUE(touchCanvasActive(tg.world()));
  canvas.setActive(false);  // hidden while paused
  EXPECT_FALSE(touchCanvasActive(tg.world()));
  canvas.setActive(true);
  holder.setActive(false);
  EXPECT_FALSE(touchCanvasActive(tg.world()));
}

// The window reads the scene data's roles, so each scene must carry them where the story needs:
// a night pauses on leaving the window, shows the touch controls and boxes its subtitles; the
// logo and the menu pause nothing.
struct SceneRoles {
  const char* scene;
  bool pauseScreen;
};

class ShippedScenes : public ::testing::TestWithParam<SceneRoles> {};

TEST_P(ShippedScenes, carry_the_roles_the_window_reads) {
  test::TestGame tg;
  tg.useData(DH_TEST_DATA "/../../data");
  tg.load(GetParam().scene);
  tg.frame();
  EXPECT_EQ(pausesOnFocusLoss(tg.game()), GetParam().pauseScreen);
  EXPECT_EQ(touchCanvasActive(tg.world()), GetParam().pauseScreen);
  EXPECT_EQ(sceneOfPlay(tg.world()), GetParam().pauseScreen) << "the banner keeps to the menus";
  if (!GetParam().pauseScreen) return;
  // The speaker's name has no box of its own: it is a subtitle line by the group's role.
  engine::Object* group = tg.world().find("HUD/Subtitle/DruboTextGB");
  engine::Object* name = tg.world().find("HUD/Subtitle/DruboTextGB/DruboName");
  ASSERT_TRUE(group && name);
  group->parent()->setActive(true);
  group->setActive(true);
  const UiLayout layout = UiLayout::build(tg.world(), 1280, 720);
  const auto line = std::find_if(layout.nodes().begin(), layout.nodes().end(),
                                 [&](const UiNode& n) { return n.object == name; });
  ASSERT_NE(line, layout.nodes().end());
  EXPECT_TRUE(line->subtitle);
  // Each speaker's name reads on its backing over the brightest scene: 4.5:1 at least.
  for (const char* who :
       {"HUD/Subtitle/DruboTextGB/DruboName", "HUD/Subtitle/PlayerTextGB/PlayerName"}) {
    auto* text = tg.world().find(who)->component<engine::Text>();
    ASSERT_TRUE(text) << who;
    EXPECT_GE(contrastRatio(Vec3(text->color), Vec3(1.0f - kSubtitleNameBacking)), 4.5f) << who;
  }
  // The prompt is the front end's to word: its text sits under the Prompt role.
  engine::Object* prompt = tg.world().find("HUD/Prompt");
  ASSERT_TRUE(prompt);
  const auto said = std::find_if(layout.nodes().begin(), layout.nodes().end(),
                                 [&](const UiNode& n) { return n.object == prompt; });
  ASSERT_NE(said, layout.nodes().end());
  EXPECT_TRUE(said->prompt);
  // The pause screen's menu says when the player has paused: not as the night starts, and from
  // the frame Escape pauses.
  EXPECT_FALSE(pauseMenuShown(tg.world()));
  tg.press(Key::Escape);
  tg.frame();
  EXPECT_EQ(tg.game().clock().timeScale, 0.0f);
  EXPECT_TRUE(pauseMenuShown(tg.world()));
}

INSTANTIATE_TEST_SUITE_P(Scenes, ShippedScenes,
                         ::testing::Values(SceneRoles{"Logo", false}, SceneRoles{"MainMenu", false},
                                           SceneRoles{"FirstNight", true},
                                           SceneRoles{"SecondNight", true},
                                           SceneRoles{"FifthNight", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace dh::frontend
