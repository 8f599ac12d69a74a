// The playable window: runs the game's frames with SDL2 input, the OpenGL renderer and OpenAL
// sound until the game quits or the window closes. The app's entry point into the front end.
#pragma once

#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace dh::engine {
class Game;
}

namespace dh::frontend {

struct WindowOptions {
  // Override the saved window mode for this run (the saved setting is left alone).
  bool fullscreen = false;
  bool windowed = false;
  int width = 1280, height = 720;  // the window's size in screen points when windowed
  // Render `frames` frames at a fixed 1/60 s, save the last as a PNG here and return.
  std::string screenshot;
  int frames = 0;
  // The renderer's material library (data/materials.json); empty or broken: meshes are drawn
  // in their colours.
  std::string materialsFile;
  // The front end's settings file; empty: frontend.json in the user's config folder.
  std::string settingsFile;
  // Where the textures and light maps made at load are kept for the next run; empty: nowhere.
  std::string cacheFolder;
  // Show the on-screen touch controls from the start rather than after the first touch (a
  // touch screen that reports itself late, or a look at them with a mouse).
  bool touchControls = false;
  // Show the first-start brightness screen even in a screenshot run (a look at it).
  bool brightnessScreen = false;
  // Open on the options screen, or on its Controls screen (a look at them in a screenshot run).
  bool optionsScreen = false, controlsScreen = false;
  bool accessibilityScreen = false, flashWarning = false;
  // Show the offline advert service's interstitial cards over the game (a layout check).
  bool adCards = false;
  // A window on a game something else plays draws every frame it is shown as soon as it can,
  // rather than keeping real time (a check that looks at a few frames of a long route).
  bool asFastAsItGoes = false;
};

// Exit codes of runWindow besides 0.
inline constexpr int kExitNoDisplay = 3;         // no display to open a window on
inline constexpr int kExitGraphicsFailed = 4;    // no OpenGL 3.3, or the renderer failed
inline constexpr int kExitScreenshotFailed = 5;  // the PNG could not be written

// --windowed, --fullscreen, --size WxH, --screenshot FILE, --settings FILE, --touch-controls.
void addWindowOptions(CLI::App& cli, WindowOptions& options);

// Parses "1280x720"; false for anything else (or a size outside 64..16384).
bool parseSize(const std::string& text, int& width, int& height);

int runWindow(engine::Game& game, const WindowOptions& options);

// A window on a game that something else plays (the autopilot): `play` runs the frames itself
// and calls the presenter after each one, which draws it, waits out the rest of `dt` so the game
// keeps real time (unless `asFastAsItGoes`: then it draws each frame it is given, no more),
// saves it as a PNG when `shot` names a file, and returns false once the window was closed. The
// player's own keys and mouse do not reach the game.
using Presenter = std::function<bool(double dt, const std::string& shot)>;
int runWindowDriven(engine::Game& game, const WindowOptions& options,
                    const std::function<int(const Presenter&)>& play);

}  // namespace dh::frontend
