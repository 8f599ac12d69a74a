// The player's options that belong to the window rather than to the story: volumes, field of
// view, render scale, look inversion, subtitles, window mode, the keys and buttons. Kept in their
// own file beside the preferences.
#pragma once

#include <string>

#include "frontend/ui/Bindings.h"

namespace dh::frontend {

struct FrontendSettings {
  float masterVolume = 1.0f;   // 0..1, every sound
  float musicVolume = 0.8f;    // 0..1, sources marked as music
  float effectsVolume = 1.0f;  // 0..1, everything else
  float voicesVolume = 1.0f;   // 0..1, the spoken lines
  float fieldOfView = 60.0f;   // degrees, vertical; the scene's cameras are scaled to it
  // 0.5..1, the share of the window's pixels (each way) the 3D view is drawn at, for weak
  // machines; the interface is drawn at the window's own size whatever it is.
  float renderScale = 1.0f;
  bool invertLook = false;  // mouse, stick and touch look up and down reversed
  // Scales every look axis, kept across scenes (the scene's own slider starts in the middle
  // each time).
  float lookSensitivity = 1.0f;
  float subtitleScale = 1.0f;  // 0.75..2, size of the subtitle lines
  bool subtitleBox = true;     // a dark box behind subtitle lines
  bool fullscreen = false;
  bool vsync = true;
  // Stops added to every camera's exposure: the player's own "barely visible" point.
  float brightness = 0.0f;
  // The first-start brightness screen shows until the player has closed it once.
  bool brightnessChosen = false;
  // Tonight's task, shown when it changes and on the pause screen.
  bool showObjective = true;
  // The settings panel's effects and quality, as the player last set them: every scene's
  // camera is drawn with them on top of its own (a scene's effect that is off stays off).
  bool motionBlur = true;
  bool ambientOcclusion = true;
  bool lowQuality = false;
  // For players who need them: flickers swell and flashes fade; one press of an action's key
  // holds it until the action is done; the walking camera's sway and the view's dark edges.
  bool reduceFlashing = false;
  bool pressToHold = false;
  bool cameraSway = true;
  bool vignette = true;
  // The focused button or row and its value spoken as the focus moves.
  bool readMenusAloud = false;
  // The first-start warning about flashing lights has been shown once.
  bool flashWarningSeen = false;
  // Kept under "bindings" by the keys' and buttons' names; a key or button the file names
  // wrongly leaves that action on its default.
  Bindings bindings;

  // Brings every value into its range (a hand-edited file may hold anything).
  void clamp();
  bool operator==(const FrontendSettings&) const = default;
};

inline constexpr float kMinFieldOfView = 40.0f, kMaxFieldOfView = 100.0f;
inline constexpr float kMinLookSensitivity = 0.25f, kMaxLookSensitivity = 3.0f;
inline constexpr float kMinBrightness = -1.0f, kMaxBrightness = 1.5f;

// The grey (0..1) of the brightness screen's symbol at `brightness` (stops): the hotel's
// darkest corners lifted by that exposure, less the black a screen cannot show. It is black at
// the lowest setting, barely visible at the default, plain at the highest.
float brightnessSymbolLevel(float brightness);
inline constexpr float kMinSubtitleScale = 0.75f, kMaxSubtitleScale = 2.0f;
inline constexpr float kMinRenderScale = 0.5f, kMaxRenderScale = 1.0f;
// The field of view the scenes were made for; the option scales cameras relative to it.
inline constexpr float kDefaultFieldOfView = 60.0f;

// $XDG_CONFIG_HOME/drubos-hotel/frontend.json, or ~/.config/drubos-hotel/frontend.json.
std::string defaultSettingsPath();

// The settings in a file's text. Unknown keys are ignored and missing keys keep their defaults;
// throws std::runtime_error for text that is not a settings object. The bindings are forgiving:
// whatever is wrong in them costs only the entries it touches.
FrontendSettings parseSettings(const std::string& text);

// A missing file gives the defaults silently. A file that cannot be read as settings is moved
// aside (see engine/prefs/SafeFile.h) so the next save does not destroy it, and `warning` says
// what became of it; the defaults are returned.
FrontendSettings loadSettings(const std::string& path, std::string* warning);

// Replaces the file through engine/prefs/SafeFile.h, keeping the keys it does not know.
// Creates the folder. Returns false with `error` set on failure (another copy of the game
// holds the file, or something other than a file is at the path).
bool saveSettings(const std::string& path, const FrontendSettings& settings, std::string* error);

}  // namespace dh::frontend
