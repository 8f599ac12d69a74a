/*
 * Turns command-line text into a WindowOptions. The flags and plain options write straight into
 * its fields when the CLI11 app parses, while --size goes through parseSize first, so a bad size
 * ends as a parse error and never reaches the fields.
 */
#include <CLI/CLI.hpp>
#include <cstdlib>

#include "frontend/window/Window.h"

namespace dh::frontend {

bool parseSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto number = [](const std::string& s, int& out) {
    // Five digits are enough for 16384 and keep atoi far from overflow. Digits only also turns
    // away signs, spaces and a second x: "64x64x64" splits at the first x and fails on "64x64".
    if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::atoi(s.c_str());
    return out >= 64 && out <= 16384;
  };
  // Both halves are read into locals so that a failure leaves the caller's size alone: "1280x20"
  // passes on 1280, fails on 20 and changes nothing.
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

// CLI11 keeps references to these fields and writes them during the parse, so `o` must outlive it.
void addWindowOptions(CLI::App& cli, WindowOptions& o) {
  auto* fullscreen = cli.add_flag("--fullscreen", o.fullscreen, "Play full screen this time");
  // The exclusion works both ways: giving both flags, in either order, fails the parse.
  cli.add_flag("--windowed", o.windowed, "Play in a window this time")->excludes(fullscreen);
  cli.add_option_function<std::string>(
         "--size",
         [&o](const std::string& s) {
           if (!parseSize(s, o.width, o.height))
             throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, e.g. 1280x720");
         },
         "Window size in points, WIDTHxHEIGHT")
      ->type_name("WxH");
  cli.add_option("--screenshot", o.screenshot,
                 "Render --frames frames at 1/60 s each, save the last as a PNG and exit")
      ->type_name("FILE");
  cli.add_option("--settings", o.settingsFile, "The window and sound settings file")
      ->type_name("FILE");
  cli.add_flag("--touch-controls", o.touchControls,
               "Show the on-screen touch controls without waiting for a touch");
  cli.add_flag("--ad-cards", o.adCards,
               "Show the offline advert service's interstitial cards (a look at their layout)");
  cli.add_flag("--options-screen", o.optionsScreen, "Open on the options screen (a look at it)");
  cli.add_flag("--accessibility-screen", o.accessibilityScreen,
               "Open on the options' accessibility page (a look at it)");
  cli.add_flag("--flash-warning", o.flashWarning,
               "Open on the first start's warning about flashing lights (a look at it)");
  cli.add_flag("--controls-screen", o.controlsScreen,
               "Open on the options' Controls screen, the keys and buttons (a look at it)");
  cli.add_flag("--brightness-screen", o.brightnessScreen,
               "Show the brightness screen (it shows by itself until the player has set it)");
}

}  // namespace dh::frontend
