// Routes: the game played as a player plays it, with the keys and the mouse axes only. A route
// is the scenario language (Scenario.h) less the lines that reach into the game (`teleport`,
// `set`, `call`, `load`: refused before anything runs) plus the verbs of a player's plan:
//
//   walkto PATH      walks to PATH's point of the navigation mesh along a path of the mesh,
//                    turning with "Mouse X" and holding W (Left Shift too, far from a corner:
//                    the body decides where sprinting is allowed); fails when the walk makes no
//                    progress for kStuckSeconds of game time, or when the scene changes on the way
//   walkto PATH until EXPECTATION   the same, stopping early once the expectation holds
//   face PATH        turns toward PATH with "Mouse X"
//   interact [N]     presses E (N times, a tenth of a second apart); the prompt must be showing
//   press KEY N      N presses of KEY a tenth of a second apart, where nothing prompts for them
//   next             presses Space until the line shown changes (a line holds out a moment
//                    before it may be dismissed); a line must be showing
//   click PATH       clicks the button on PATH, which must be on screen
//   wait until EXPECTATION [within SECONDS]   (60 s when not given)
//   see "TEXT" | see nothing | see prompt | see noprompt
//                    what the player sees now: the line of the subtitle (either speaker's), no
//                    subtitle, the prompt to press E shown or not
//
// Every failure names the route line, the scene, the player's position, the line on screen and
// whether the prompt shows.
#pragma once

#include <functional>
#include <string>

#include "app/Scenario.h"
#include "core/Math.h"

namespace dh::app {

inline constexpr double kStuckSeconds = 5.0;

// The first line of `text` a route may not hold, as "line N: WORD is not a player's move", or ""
// when every line is one a route may hold.
std::string refusedRouteLine(const std::string& text);

class Autopilot {
 public:
  explicit Autopilot(engine::Game& game);
  ScenarioResult runFile(const std::string& path);
  ScenarioResult runText(const std::string& text, const std::string& name = "route");

  // Called after every frame (a window draws it and keeps real time); false stops the route.
  void setAfterFrame(std::function<bool()> hook) { afterFrame_ = std::move(hook); }
  // Called once a `walkto` has arrived, with its target's path.
  void setOnArrival(std::function<void(const std::string&)> hook) { onArrival_ = std::move(hook); }
  // The most frames the route may run; past it the route stops as if the window closed (0: no
  // limit). Fuzzing bounds a run's cost with it.
  void setFrameBudget(long frames) { frameBudget_ = frames; }
  // Game seconds played by the route so far.
  double gameSeconds() const { return gameSeconds_; }

 private:
  // One frame through the scenario runner (which releases pressed keys after it).
  bool frame();
  std::string runLine(const std::vector<std::string>& w, const std::string& line);
  // Stops early once `until` (an "expect ..." line) holds, when given.
  std::string walkTo(const std::string& path, const std::string& until);
  std::string face(const std::string& path);
  std::string interact(long presses);
  std::string presses(const std::string& key, long presses);
  std::string next();
  std::string click(const std::string& path);
  std::string waitUntil(const std::vector<std::string>& w);
  std::string see(const std::vector<std::string>& w);
  // Turns toward `to` this frame (sets "Mouse X"); the remaining angle in degrees.
  float steer(const Vec3& to, float maxRate);
  // The scene, the player's position, the subtitle and the prompt, for a failure message.
  std::string view() const;
  std::string shownLine() const;  // "" when no subtitle shows
  bool promptShown() const;
  // A scenario line run as it is; "" or its failure.
  std::string scenario(const std::string& line);

  engine::Game& game_;
  ScenarioRunner runner_;
  std::function<bool()> afterFrame_;
  std::function<void(const std::string&)> onArrival_;
  double gameSeconds_ = 0;
  double dt_ = 1.0 / 60.0;
  float turnGain_ = 0;  // degrees a frame per unit of "Mouse X", learnt as it turns
  bool stopped_ = false;
  long frameBudget_ = 0, framesRun_ = 0;
};

}  // namespace dh::app
