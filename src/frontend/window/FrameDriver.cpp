/*
 * Drives the frames in two builds: the browser's hands a heap-held pair of callbacks to the page,
 * while the desktop's is a plain loop that leaves the waits to SDL.
 */
#include "frontend/window/FrameDriver.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace dh::frontend {

#ifdef __EMSCRIPTEN__

namespace {

struct Frames {
  std::function<bool()> frame;
  std::function<int()> exitCode;
};

void oneFrame(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  std::exit(frames->exitCode());
}

}  // namespace

void runFrames(std::function<bool()> frame, std::function<int()> exitCode) {
  // Kept for the page's lifetime: the frames run after this call has unwound.
  auto* frames = new Frames{std::move(frame), std::move(exitCode)};
  // The 0 asks for the browser's own animation-frame rate; the 1 leaves by unwinding the caller,
  // so nothing after this call runs.
  emscripten_set_main_loop_arg(oneFrame, frames, 0, 1);
}

void setSwapInterval(int) {}

void endFrame(double, bool) {}

void waitFor(double) {}

#else

void runFrames(std::function<bool()> frame, std::function<int()>) {
  while (frame()) {
  }
}

void setSwapInterval(int interval) { SDL_GL_SetSwapInterval(interval); }

void endFrame(double spent, bool vsync) {
  // Delays are whole milliseconds: a 1.5 ms frame leaves 2.5, cut to 2.
  if (!vsync && spent < 1.0 / 250) SDL_Delay(static_cast<Uint32>((1.0 / 250 - spent) * 1000));
}

void waitFor(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000));
}

#endif

}  // namespace dh::frontend
