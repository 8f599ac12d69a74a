// Who runs the frames. On the desktop the window's loop runs them one after another: the swap
// waits for the display with vsync, and without it the loop rests a little. In the browser the
// page owns the loop: its animation frames call the game's frame, one each, and the page stays
// alive between them.
#pragma once

#include <functional>

namespace dh::frontend {

// Runs `frame` until it returns false. On the desktop this returns then. In the browser it
// never returns: the page's frames go on calling `frame` (which must therefore hold nothing on
// the caller's stack), and once it returns false the program ends with `exitCode()`.
void runFrames(std::function<bool()> frame, std::function<int()> exitCode);

// The swap's wait for the display: 1 with vsync, 0 without (the browser always paces).
void setSwapInterval(int interval);

// After a frame that took `spent` seconds: without vsync the desktop rests so that frames come
// at most 250 times a second; in the browser the page's pace is the pace.
void endFrame(double spent, bool vsync);

// Waits `seconds` (a window kept in step with real time); the browser cannot wait inside a
// frame, and does not.
void waitFor(double seconds);

}  // namespace dh::frontend
