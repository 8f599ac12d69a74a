// How a frame gives the machine back. On the desktop the loop runs on: the swap waits for the
// display with vsync, and without it the loop rests a little. In the browser the page owns the
// loop: after each frame the game returns to it until its next animation frame (the game's
// stack kept meanwhile), so the page stays alive and the browser paces the frames.
#pragma once

namespace dh::frontend {

// The swap's wait for the display: 1 with vsync, 0 without (the browser always paces).
void setSwapInterval(int interval);

// After a frame that took `spent` seconds: without vsync the desktop rests so that frames come
// at most 250 times a second; the browser waits for its next animation frame either way.
void endFrame(double spent, bool vsync);

// Waits `seconds` (a window kept in step with real time); in the browser, at least until the
// next animation frame.
void waitFor(double seconds);

}  // namespace dh::frontend
