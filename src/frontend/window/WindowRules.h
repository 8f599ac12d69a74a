// Decisions the window makes from the state of the game, kept apart from SDL so they can be
// checked on a scene built in a test.
#pragma once

struct SDL_Window;

namespace dh::engine {
class Game;
class World;
}  // namespace dh::engine

namespace dh::frontend {

class UiLayout;

// Losing the window's focus pauses a scene that has a pause screen (an active object with the
// PauseScreen role) unless the game is paused already.
bool pausesOnFocusLoss(const engine::Game& game);

// The on-screen controls belong to the object with the TouchControls role; they show while it
// is active.
bool touchCanvasActive(const engine::World& world);

// A scene of play: one with a pause screen (an object with the PauseScreen role, shown or not).
// The advert banner keeps to the scenes that are not (the menus).
bool sceneOfPlay(const engine::World& world);

// The player has paused: the pause screen's menu (an object with the PauseMenu role) shows. The
// clock at 0 is not enough, since a title card or a scare may hold it too.
bool pauseMenuShown(const engine::World& world);

// A scene of play seen through a stand-in camera (the sleep screen, the toilet visit's view)
// rather than the eyes of a player: there is nothing to aim at and nothing to open.
bool standInView(const engine::World& world);

// The corner button that opens the options shows where the cursor is free on a screen of
// controls (a menu, the pause screen): not over a cut scene, the logo or a scare, where nothing
// can be clicked, nor over a stand-in view.
bool optionsButtonShown(const engine::World& world, const UiLayout& layout, bool mouseLooking);

// The mouse turns the view (hidden, relative) only while someone walks with nothing on screen
// to point at; a menu, the consent screen or the pause screen frees the cursor.
bool mouseLooks(const engine::Game& game, const UiLayout& layout, bool focused, bool overlayOpen);

// The window's size as the display server has it (X), when it can say; false elsewhere.
bool serverWindowSize(SDL_Window* window, int& w, int& h);

}  // namespace dh::frontend
