// Full screen without a window manager: SDL records the screen's size, the window keeps its
// own. The window must lay out for the size the server gives, not the one SDL assumed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "frontend/window/WindowRules.h"

// SDL's connection to the session bus keeps a buffer past SDL_Quit: the library's, not ours.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace dh::frontend {
namespace {

TEST(WindowServer, full_screen_without_a_window_manager_reports_the_real_size) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display";
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver != "x11") {
    SDL_Quit();
    GTEST_SKIP() << "the server's size is asked of X only";
  }
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 640, 480, SDL_WINDOW_RESIZABLE);
  ASSERT_TRUE(window);
  int w = 0, h = 0;
  ASSERT_TRUE(serverWindowSize(window, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  for (int i = 0; i < 5; ++i) {
    SDL_PumpEvents();
    SDL_Delay(10);
  }
  int sdlW = 0, sdlH = 0;
  SDL_GetWindowSize(window, &sdlW, &sdlH);
  ASSERT_TRUE(serverWindowSize(window, w, h));
  // With a window manager the two agree; without one (as under Xvfb) only the server is right.
  if (sdlW != w || sdlH != h) {
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();  // the whole library: its bus connection goes with it
}

}  // namespace
}  // namespace dh::frontend
