// Scenario files: a line-based script that drives a headless game and checks what happens.
//
//   load NAME | dt SECONDS | frames N | seconds S
//   hold KEY | press KEY | release KEY | axis NAME VALUE
//   teleport PATH            (the object tagged "Player" to PATH's world position)
//   call PATH Class.Operation
//   set Class.Flag VALUE
//   expect flag Class.Flag VALUE | expect scene NAME | expect active PATH true|false
//   expect text PATH "TEXT" | expect log "TEXT" [COUNT] | expect nolog "TEXT"
//   expect ad CALL COUNT | expect quit true|false | expect sound PATH CALL [COUNT]
//   expect audiopause true|false | expect timescale N | expect exists PATH true|false
//   expect tagged TAG COUNT (active objects with the tag)
//   expect load NAME [COUNT]  (load requests of NAME; a NAME with no scene file may fail to load)
//   expect position PATH X Y Z TOLERANCE ("-" skips an axis) | expect yaw PATH DEGREES TOLERANCE
//   until EXPECTATION within SECONDS   (runs frames until it holds)
//
// Words with spaces are written in double quotes; '#' starts a comment line.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace dh::engine {
class Game;
}

namespace dh::app {

struct ScenarioResult {
  bool ok = true;
  int line = 0;
  std::string message;  // "line 12: expect flag X true: found false"
};

std::vector<std::string> splitWords(const std::string& line, std::string* error = nullptr);

class ScenarioRunner {
 public:
  explicit ScenarioRunner(engine::Game& game) : game_(game) {}
  ScenarioResult runFile(const std::string& path);
  ScenarioResult runText(const std::string& text, const std::string& name = "scenario");

 private:
  // Returns "" when the expectation holds, else what was found.
  std::string check(const std::vector<std::string>& w, size_t from, bool& known);
  void frame();
  // A load failed, and not for want of a file of a scene an `expect load` has accepted.
  bool failedLoad() const;

  engine::Game& game_;
  double dt_ = 1.0 / 60.0;
  std::vector<int> releaseAfter_;
  // Scenes whose load a passed `expect load` has accepted, built or not.
  std::set<std::string> expectedLoads_;
};

}  // namespace dh::app
