#include "frontend/window/FrameDriver.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The game's stack waits (Asyncify) while the page draws the frame and handles its events.
// clang-format off
EM_ASYNC_JS(void, waitForAnimationFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on
#endif

namespace dh::frontend {

#ifdef __EMSCRIPTEN__

void setSwapInterval(int) {}

void endFrame(double, bool) { waitForAnimationFrame(); }

void waitFor(double seconds) {
  if (seconds > 1.0 / 60) emscripten_sleep(static_cast<unsigned>(seconds * 1000 - 1000.0 / 60));
  waitForAnimationFrame();
}

#else

void setSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void endFrame(double spent, bool vsync) {
  if (!vsync && spent < 1.0 / 250) SDL_Delay(static_cast<Uint32>((1.0 / 250 - spent) * 1000));
}

void waitFor(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

#endif

}  // namespace dh::frontend
