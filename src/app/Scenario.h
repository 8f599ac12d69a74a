// Scenario files: a line-based script that drives a headless game and checks what happens.
//
//   load NAME | dt SECONDS (above 0, at most 1) | frames N (0 to 1,000,000)
//   seconds S (0 to 3600, at most 1,000,000 frames)
//   hold KEY | press KEY | release KEY | axis NAME VALUE
//   tap KEY                  (down and up before the next frame: pressed once, never held)
//   teleport PATH            (the object tagged "Player" to PATH's world position)
//   call PATH Class.Operation
//   slide PATH VALUE | switch PATH true|false   (moves the Slider / flips the Toggle on PATH as
//                                                the player does: its listeners hear the change)
//   set Class.Flag VALUE
//   option press-instead-of-hold|reduce-flashing|camera-sway on|off   (the player's choice)
//   expect flag Class.Flag VALUE | expect scene NAME | expect active PATH true|false
//   expect text PATH "TEXT" | expect log "TEXT" [COUNT] | expect nolog "TEXT"
//   expect ad CALL COUNT | expect quit true|false | expect sound PATH CALL [COUNT]
//   expect voice "TEXT" [COUNT]   (starts of that line's voice) | expect speaking "TEXT"|none
//   expect reverb NAME|none (where the camera stands) | expect surface PATH NAME|none
//                                                       (under the footsteps source on PATH)
//   expect audiopause true|false | expect timescale N | expect exists PATH true|false
//   expect tagged TAG COUNT (active objects with the tag)
//   expect checkpoint NAME|none   (the night Continue would return to)
//   expect camera PATH exposure|motionBlur|ambientOcclusion VALUE   (the Camera's post-processing)
//   expect load NAME [COUNT]  (load requests of NAME; a NAME with no scene file may fail to load)
//   expect position PATH X Y Z TOLERANCE ("-" skips an axis) | expect yaw PATH DEGREES TOLERANCE
//   continue FILE   (plays FILE, a scenario of the same folder, on in this game: its first
//                    `load NAME` is not done but checked, since the story must have brought the
//                    game to NAME; counted expectations count from there). A file that
//                    leads back to one being played is refused, naming the chain.
//   expect clear PATH   (the solid box Collider on PATH, a door's leaf, is outside the player's
//                        capsule and beyond what his camera's near plane reaches)
//   expect objective "TEXT"   (tonight's task, as the Objective steps and the flags give it)
//   until EXPECTATION within SECONDS   (runs frames until it holds; SECONDS as for seconds)
//   always EXPECTATION for SECONDS     (runs frames for SECONDS; it must hold before the first
//                                       and after every one, and a game that quits or fails a
//                                       load before the time is up fails it)
//
// Words with spaces are written in double quotes; '#' starts a comment line. Numbers are
// finite ("nan" and "inf" are refused), a float flag's value too; a COUNT is a whole number
// written plainly ("0", "12"). Error messages escape unprintable bytes (\xNN).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "core/Flags.h"
#include "core/Printable.h"

namespace dh::engine {
class Game;
}

namespace dh::app {

struct ScenarioResult {
  bool ok = true;
  int line = 0;
  std::string message;  // "line 12: expect flag X true: found false"
};

inline constexpr long kMaxFrames = 1'000'000;
inline constexpr double kMaxSeconds = 3600;

std::vector<std::string> splitWords(const std::string& line, std::string* error = nullptr);

class ScenarioRunner {
 public:
  explicit ScenarioRunner(engine::Game& game) : game_(game) {}
  ScenarioResult runFile(const std::string& path);
  ScenarioResult runText(const std::string& text, const std::string& name = "scenario");
  // The file whose lines are being run (a route's, whose lines this runner plays one by one):
  // `continue` finds its files beside it and never plays it again within itself.
  void playFrom(const std::string& path);

 private:
  // Returns "" when the expectation holds, else what was found.
  std::string check(const std::vector<std::string>& w, size_t from, bool& known);
  void frame();
  // A load failed, and not for want of a file of a scene an `expect load` has accepted.
  bool failedLoad() const;
  // The game's flag named `name`, or null. The record lives as long as the game, so its list
  // is made once: an `until flag` asks every frame.
  FlagRef* flag(const std::string& name);

  engine::Game& game_;
  double dt_ = 1.0 / 60.0;
  std::vector<int> releaseAfter_;
  // Scenes whose load a passed `expect load` has accepted, built or not.
  std::set<std::string> expectedLoads_;
  // The folder of the scenario file, where `continue` finds the next one.
  std::filesystem::path folder_ = ".";
  // The files being played, the outermost first, as `continue` led from one to the next.
  std::vector<std::filesystem::path> playing_;
  // Why the last expectation checked is not one the runner can check.
  std::string unknownWhy_ = "unknown expectation";
  // While a continued file has not reached its first `load`: the scene the story is in.
  std::string arrivedIn_;
  // Expectations that count events count from here.
  size_t countFrom_ = 0;
  std::vector<FlagRef> flags_;
};

}  // namespace dh::app
