/*
 * Plays a written route through the game with a player's moves: he walks the navigation mesh,
 * turns by the mouse axis, presses keys and reads what the HUD shows. A route is checked whole for
 * forbidden commands, then run line by line; commands not handled here, and the key presses,
 * frames and expectations the moves are made of, go to the scenario runner as one-line scripts.
 * Time passes through frame(), which also ends the run when its budget or its after-frame hook
 * says so. The moves return an empty string when nothing failed and otherwise a message, usually
 * closed by a description of the scene. dt_ must match the runner's step, since seconds are turned
 * into frame counts with it.
 */
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/Builtins.h"
#include "engine/Game.h"

namespace dh::app {

using namespace dh::engine;

namespace {

// A corner counts as reached this near, the goal this near (metres, across the floor).
constexpr float kCornerReach = 0.3f;
constexpr float kGoalReach = 0.1f;
// Walks while the way ahead is within this angle; beyond it he stops and turns first.
constexpr float kWalkAngle = 35.0f;
// The fastest a player's mouse turns him (degrees a second).
constexpr float kTurnRate = 360.0f;
// How long `wait until` waits when the route gives no `within`.
constexpr double kWaitSeconds = 60.0;
// The walk replans this often, so a door that swung or a shove off the path costs nothing.
constexpr double kReplanSeconds = 0.5;
// A walk longer than this has lost its way even if it still edges forward.
constexpr double kLongestWalk = 180.0;

// The parent of both speakers' groups: while it is inactive, shownLine() reports no line.
const char* const kSubtitle = "HUD/Subtitle";
const char* const kPrompt = "HUD/Prompt";
// Pairs of a speaker's group, whose active state tells whether he is speaking, and the label in it
// that holds the Text.
const char* const kSpeakers[][2] = {
    {"HUD/Subtitle/DruboTextGB", "HUD/Subtitle/DruboTextGB/DruboText"},
    {"HUD/Subtitle/PlayerTextGB", "HUD/Subtitle/PlayerTextGB/PlayerText"}};

// Looked up afresh each frame instead of kept, since a scene change may replace the player. One
// already marked for destruction is passed over; null means the scene has none.
Object* findPlayer(World& w) {
  for (Object* o : w.allObjects())
    if (o->tag() == "Player" && !o->destroyPending()) return o;
  return nullptr;
}

// Height is left out, so the gap between the player's own origin and the floor does not keep him
// from reaching a corner.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Degrees from +z towards +x, in the range -180 to 180: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float yawOf(Vec3 forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// The signed shorter turn, from -180 up to 180. From 170 to -170: -340 + 540 = 200, less 180 is
// 20, not -340. Adding 540 keeps fmod's argument positive for yaws out of yawOf, as fmod would
// otherwise give a negative remainder.
float angleBetween(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return d;
}

// For messages only: it escapes nothing, so text to be parsed again goes through word().
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A word written back as the scenario language reads it.
std::string word(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// Returns the first forbidden command as "line N: ...", or an empty string. runText reads N back
// from the sixth character on, so the "line " lead must stay five characters long.
std::string refusedRouteLine(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    auto w = splitWords(line);
    if (w.empty()) continue;
    if (w[0] == "teleport" || w[0] == "set" || w[0] == "call" || w[0] == "load")
      return "line " + std::to_string(n) + ": " + w[0] + " is not a player's move";
  }
  return "";
}

Autopilot::Autopilot(Game& game) : game_(game), runner_(game) {}

ScenarioResult Autopilot::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {false, 0, path + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  // A `continue` in the route reads its file from the route's own folder.
  runner_.playFrom(path);
  return runText(ss.str(), path);
}

ScenarioResult Autopilot::runText(const std::string& text, const std::string& name) {
  if (std::string refused = refusedRouteLine(text); !refused.empty())
    return {false, std::stoi(refused.substr(5)), printableText(name + ": " + refused)};
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // Routes saved with CRLF endings leave a carriage return that would otherwise stick to the
    // last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string err;
    auto w = splitWords(line, &err);
    std::string failure = err;
    if (failure.empty() && !w.empty() && w[0][0] != '#') failure = runLine(w, line);
    // Tested before the failure, so whatever the interrupted line reported is dropped.
    if (stopped_) return {};  // the window was closed: nothing failed
    if (!failure.empty())
      return {false, lineNo,
              printableText(name + ":" + std::to_string(lineNo) + ": " + shortened(line) + ": " +
                            shortened(failure, 8 * kQuotedLength))};
  }
  return {};
}

std::string Autopilot::scenario(const std::string& line) {
  ScenarioResult r = runner_.runText(line, "");
  if (r.ok) return "";
  // "":1: LINE: MESSAGE — the route names its own line.
  const std::string lead = ":1: " + printableText(shortened(line)) + ": ";
  return r.message.rfind(lead, 0) == 0 ? r.message.substr(lead.size()) : r.message;
}

// Runs one game frame; false tells the caller to leave its loop. A budget of 2 lets two frames run
// and stops at the third call; zero or less sets no limit.
bool Autopilot::frame() {
  if (stopped_ || game_.quitRequested()) return false;
  if (frameBudget_ > 0 && ++framesRun_ > frameBudget_) {
    stopped_ = true;
    return false;
  }
  if (std::string f = scenario("frames 1"); !f.empty()) return false;
  gameSeconds_ += dt_;
  // The hook runs after the frame has been played and counted; its false stops the whole route,
  // not just the current move.
  if (afterFrame_ && !afterFrame_()) stopped_ = true;
  return !stopped_;
}

// Picks the move by the first word and the number of words. A form that matches nothing here, such
// as `face` with no target, falls through to the scenario runner.
std::string Autopilot::runLine(const std::vector<std::string>& w, const std::string& line) {
  const std::string& cmd = w[0];
  if (cmd == "walkto" && w.size() == 2) {
    std::string f = walkTo(w[1], "");
    if (f.empty() && onArrival_) onArrival_(w[1]);
    return f;
  }
  if (cmd == "walkto" && w.size() >= 4 && w[2] == "until") {
    std::string expect = "expect";
    for (size_t k = 3; k < w.size(); ++k) expect += " " + word(w[k]);
    // Tried once before setting out, only to catch a misspelt expectation; one that is merely not
    // true yet is no failure here.
    if (std::string f = scenario(expect); f.find("unknown expectation") != std::string::npos)
      return f;
    return walkTo(w[1], expect);
  }
  if (cmd == "face" && w.size() == 2) return face(w[1]);
  if (cmd == "interact" && w.size() == 1) return interact(1);
  if (cmd == "press" && w.size() == 3) {
    // press KEY N: N presses a tenth of a second apart, where nothing prompts for them.
    char* end = nullptr;
    const long n = std::strtol(w[2].c_str(), &end, 10);
    // The whole word must be a number: for "5x" strtol stops at the x, short of the end, and the
    // word is refused.
    if (end != w[2].c_str() + w[2].size() || n < 1 || n > 1000)
      return "press KEY N takes a number of presses from 1 to 1000";
    return presses(w[1], n);
  }
  if (cmd == "interact" && w.size() == 2) {
    char* end = nullptr;
    const long n = std::strtol(w[1].c_str(), &end, 10);
    if (end != w[1].c_str() + w[1].size() || n < 1 || n > 1000)
      return "interact takes a number of presses from 1 to 1000";
    return interact(n);
  }
  if (cmd == "next" && w.size() == 1) return next();
  if (cmd == "wait" && w.size() >= 3 && w[1] == "until") return waitUntil(w);
  if (cmd == "see") return see(w);
  if (cmd == "click" && w.size() == 2) return click(w[1]);
  // Frames the route runs itself, so that each passes through the window.
  if (cmd == "frames" || cmd == "seconds") {
    double n = 0;
    char* end = nullptr;
    if (w.size() == 2) n = std::strtod(w[1].c_str(), &end);
    if (w.size() != 2 || end != w[1].c_str() + w[1].size() || !std::isfinite(n) || n < 0 ||
        n > (cmd == "frames" ? kMaxFrames : kMaxSeconds))
      return scenario(line);  // its own words for what is wrong
    // Seconds round up to whole frames: 0.25 s at a step of 0.1 runs 3. The 1e-9 keeps a quotient
    // a hair above a whole number from adding a frame. A fractional `frames` count is cut down,
    // 2.9 to 2.
    const long count =
        cmd == "frames" ? static_cast<long>(n) : std::lround(std::ceil(n / dt_ - 1e-9));
    for (long f = 0; f < count; ++f)
      if (!frame()) break;
    return "";
  }
  // `until X within S` is the same wait, so it is rewritten as `wait until X within S`, whose
  // first two words waitUntil skips.
  if (cmd == "until" && w.size() >= 4 && w[w.size() - 2] == "within") {
    std::vector<std::string> wait = {"wait"};
    wait.insert(wait.end(), w.begin(), w.end());
    return waitUntil(wait);
  }
  std::string failure = scenario(line);
  // Taken over only once the runner has accepted the line, so both keep the same step.
  if (cmd == "dt" && failure.empty()) dt_ = std::strtod(w[1].c_str(), nullptr);
  if (!failure.empty()) failure += "; " + view();
  return failure;
}

std::string Autopilot::waitUntil(const std::vector<std::string>& w) {
  // wait until EXPECTATION [within SECONDS]
  std::vector<std::string> cond(w.begin() + 2, w.end());
  double within = kWaitSeconds;
  // Needs three words, so that at least one is left as the expectation after `within S` is taken
  // off.
  if (cond.size() >= 3 && cond[cond.size() - 2] == "within") {
    char* end = nullptr;
    within = std::strtod(cond.back().c_str(), &end);
    if (end != cond.back().c_str() + cond.back().size() || !std::isfinite(within) || within < 0 ||
        within > kMaxSeconds)
      return "within takes a number of seconds from 0 to " + std::to_string(int(kMaxSeconds));
    cond.resize(cond.size() - 2);
  }
  if (cond.empty()) return "wait until what?";
  std::string expect = "expect";
  // Each word is quoted again, so one with spaces in it stays one word when the runner splits the
  // line.
  for (auto& c : cond) expect += " " + word(c);
  // Tested before any frame runs, so `within 0` passes if the expectation already holds.
  std::string found = scenario(expect);
  if (found.find("unknown expectation") != std::string::npos) return found;
  const long limit = std::lround(std::ceil(within / dt_ - 1e-9));
  for (long f = 0; !found.empty() && f < limit; ++f) {
    if (!frame()) break;
    found = scenario(expect);
  }
  if (stopped_ || found.empty()) return "";
  return "not within " + std::to_string(within) + " s: " + found + "; " + view();
}

// Sets the mouse axis for the coming frame and returns the angle still to turn, measured before
// that frame. At a step of 1/60 s, a 360 degree rate allows 6 degrees a frame; with the starting
// gain of 1.67 degrees per unit, an error of 90 gives an axis of 3.6.
float Autopilot::steer(const Vec3& to, float maxRate) {
  Object* p = findPlayer(game_.world());
  if (!p) return 0;
  const Vec3 pos = p->position();
  const float want = yawOf(to - pos);
  const float err = angleBetween(yawOf(p->forward()), want);
  // The look turns by "Mouse X" × its sensitivity × the frame: the gain is learnt from the
  // turns it makes, starting from the usual 100 degrees a second.
  if (turnGain_ <= 0) turnGain_ = 100.0f * static_cast<float>(dt_);
  const float maxTurn = maxRate * static_cast<float>(dt_);
  const float turn = std::clamp(err, -maxTurn, maxTurn);
  // Below half a degree the axis rests, so he does not twitch about the heading.
  const float axis = std::fabs(err) < 0.5f ? 0.0f : turn / turnGain_;
  game_.inputState().axes["Mouse X"] = axis;
  return err;
}

std::string Autopilot::face(const std::string& path) {
  // A heading in degrees (0 along +z, 90 along +x), or an object to turn to.
  char* end = nullptr;
  const double heading = std::strtod(path.c_str(), &end);
  const bool isHeading =
      !path.empty() && end == path.c_str() + path.size() && std::isfinite(heading);
  Object* p0 = findPlayer(game_.world());
  if (isHeading && !p0) return "the scene has no player; " + view();
  // Worked out anew each frame, so a moving object is followed. A heading becomes a point 10 m
  // away from where the player now stands, which lets steer() treat both alike.
  const auto aim = [&](Object* p) {
    if (!isHeading) return game_.world().find(path)->position();
    const float r = glm::radians(static_cast<float>(heading));
    return p->position() + Vec3(std::sin(r), 0.0f, std::cos(r)) * 10.0f;
  };
  if (!isHeading && !game_.world().find(path)) return "no object at " + path;
  const long limit = std::lround(3.0 / dt_);
  for (long f = 0; f < limit; ++f) {
    Object* p = findPlayer(game_.world());
    if (!p) return "the scene has no player; " + view();
    const float before = yawOf(p->forward());
    const float err = steer(aim(p), kTurnRate);
    const float axis = game_.inputState().axes["Mouse X"];
    if (std::fabs(err) < 2.0f) break;
    if (!frame()) break;
    // Learns degrees per axis unit from the turn just made: an axis of 3.6 that turned him 12
    // degrees gives 3.33. Skipped if the player was replaced, or if axis or turn is near zero,
    // which would give a meaningless or zero gain.
    if (Object* q = findPlayer(game_.world()); q == p && std::fabs(axis) > 1e-3f) {
      const float turned = angleBetween(before, yawOf(q->forward()));
      if (std::fabs(turned) > 1e-3f) turnGain_ = turned / axis;
    }
  }
  // The axis keeps its value until changed, so it is cleared lest he go on turning in later moves.
  game_.inputState().axes["Mouse X"] = 0;
  Object* p = findPlayer(game_.world());
  // Looser than the 2 degrees that end the loop, leaving room for a small drift in the last frame.
  if (p && std::fabs(angleBetween(yawOf(p->forward()), yawOf(aim(p) - p->position()))) > 3.0f)
    return "could not turn to " + path + "; " + view();
  return "";
}

// Walks until the goal is reached, `until` (a whole expect line, or empty) holds, the run stops or
// the walk fails. Every way out of the loop passes release(), so no key stays held.
std::string Autopilot::walkTo(const std::string& path, const std::string& until) {
  Object* target = game_.world().find(path);
  if (!target) return "no object at " + path;
  Navigation& nav = game_.world().navigation().mesh();
  if (!nav.hasMesh()) return "the scene has no navigation mesh; " + view();
  // Fixed at the start: a target that moves later is not followed, only the path to this point is
  // replanned.
  const std::optional<Vec3> goal = nav.nearestPoint(target->position());
  if (!goal) return path + " is not on the navigation mesh";
  const std::string scene = game_.sceneName();
  auto release = [&] {
    game_.inputState().axes["Mouse X"] = 0;
    scenario("release W");
    scenario("release LeftShift");
  };
  std::vector<Vec3> corners;
  size_t next = 0;
  // sincePlan starts at its limit so that the first pass makes a plan.
  double sincePlan = kReplanSeconds, sinceProgress = 0, walked = 0;
  float best = 1e9f;
  std::string failure;
  for (;;) {
    Object* p = findPlayer(game_.world());
    if (!p) {
      failure = "the scene has no player";
      break;
    }
    const Vec3 pos = p->position();
    if (flatDistance(pos, *goal) < kGoalReach) break;
    if (!until.empty() && scenario(until).empty()) break;
    if (sincePlan >= kReplanSeconds) {
      sincePlan = 0;
      corners.clear();
      const std::optional<Vec3> from = nav.nearestPoint(pos);
      if (!from || !nav.findPath(*from, *goal, &corners) || corners.empty()) {
        failure = "no way across the floor to " + path;
        break;
      }
      next = 0;
    }
    while (next + 1 < corners.size() && flatDistance(pos, corners[next]) < kCornerReach) ++next;
    // The way left along the path, not straight to the goal: 2 m to the next corner and legs of 3
    // and 4 m beyond it make 9.
    float left = flatDistance(pos, corners[next]);
    for (size_t k = next; k + 1 < corners.size(); ++k)
      left += flatDistance(corners[k], corners[k + 1]);
    // Only a gain of more than 0.1 m on the best so far counts as progress, so swaying on the spot
    // does not reset the clock.
    if (left < best - 0.1f) {
      best = left;
      sinceProgress = 0;
    }
    if (sinceProgress > kStuckSeconds || walked > kLongestWalk) {
      failure = "stuck on the way to " + path + " (" + std::to_string(left) + " m to go)";
      break;
    }
    const float before = yawOf(p->forward());
    const float err = steer(corners[next], kTurnRate);
    const float axis = game_.inputState().axes["Mouse X"];
    if (std::fabs(err) < kWalkAngle) {
      scenario("hold W");
      // Sprints on the long straights; the body refuses where the story forbids it.
      if (std::fabs(err) < 10.0f && flatDistance(pos, corners[next]) > 2.0f)
        scenario("hold LeftShift");
      else
        scenario("release LeftShift");
    } else {
      scenario("release W");
      scenario("release LeftShift");
    }
    if (!frame()) break;
    sincePlan += dt_;
    sinceProgress += dt_;
    walked += dt_;
    // Tested before the scene check, so an expectation met by the very frame that changes the
    // scene ends the walk well.
    if (!until.empty() && scenario(until).empty()) break;
    if (game_.sceneName() != scene) {
      failure = "the scene changed on the way";
      break;
    }
    if (Object* q = findPlayer(game_.world()); q == p && std::fabs(axis) > 1e-3f) {
      const float turned = angleBetween(before, yawOf(q->forward()));
      if (std::fabs(turned) > 1e-3f) turnGain_ = turned / axis;
    }
  }
  release();
  return failure.empty() ? "" : failure + "; " + view();
}

// The object may stay active while faded out, so the animator's FadeIn flag decides as well.
bool Autopilot::promptShown() const {
  Object* o = game_.world().find(kPrompt);
  if (!o || !o->activeInHierarchy()) return false;
  auto* a = o->component<AnimatorComponent>();
  return a && a->getBool("FadeIn");
}

// The first active speaker in kSpeakers' order wins. A label with empty text cannot be told from
// no line at all.
std::string Autopilot::shownLine() const {
  Object* s = game_.world().find(kSubtitle);
  if (!s || !s->activeInHierarchy()) return "";
  for (auto& [group, label] : kSpeakers) {
    Object* g = game_.world().find(group);
    Object* l = game_.world().find(label);
    if (!g || !l || !g->activeInHierarchy()) continue;
    if (auto* t = l->component<Text>()) return t->text();
  }
  return "";
}

std::string Autopilot::interact(long presses) {
  // The prompt fades in as he steps into the volume: he waits a moment for it.
  for (long f = 0; !promptShown() && f < std::lround(1.0 / dt_); ++f)
    if (!frame()) return "";
  if (!promptShown()) return "no prompt to press E; " + view();
  // `this->` is needed because the parameter hides the method of the same name.
  return this->presses("E", presses);
}

std::string Autopilot::presses(const std::string& key, long presses) {
  // A player's finger: a press every tenth of a second.
  const long gap = std::max(1L, std::lround(0.1 / dt_));
  for (long k = 0; k < presses; ++k) {
    if (std::string f = scenario("press " + key); !f.empty()) return f;
    if (!frame()) return "";
    // No gap follows the last press: 3 presses at 1/60 s take 6 + 6 + 1 = 13 frames.
    for (long f = 1; f < gap && k + 1 < presses; ++f)
      if (!frame()) return "";
  }
  return "";
}

std::string Autopilot::click(const std::string& path) {
  Object* o = game_.world().find(path);
  auto* button = o ? o->component<Button>() : nullptr;
  if (!button) return "no Button at " + path;
  if (!o->activeInHierarchy()) return "the button " + path + " is not on screen; " + view();
  button->click();
  // Gives the game a frame to act on the click before the next route line looks at the result.
  frame();
  return "";
}

std::string Autopilot::next() {
  const std::string shown = shownLine();
  if (shown.empty()) return "no line showing; " + view();
  // A line holds out a moment before it may be dismissed: Space again until it gives way.
  const long tries = std::lround(4.0 / 0.1);
  const long gap = std::max(1L, std::lround(0.1 / dt_));
  for (long t = 0; t < tries; ++t) {
    scenario("press Space");
    if (!frame()) return "";
    // A change of text is what counts as giving way, be it to another line or to none. It is
    // looked for right after the press and again after the gap, so that a late change is not met
    // with one more Space.
    if (shownLine() != shown) return "";
    for (long f = 1; f < gap; ++f)
      if (!frame()) return "";
    if (shownLine() != shown) return "";
  }
  return "the line would not give way; " + view();
}

std::string Autopilot::see(const std::vector<std::string>& w) {
  if (w.size() != 2) return "see takes one word: \"TEXT\", nothing, prompt or noprompt";
  const std::string shown = shownLine();
  if (w[1] == "nothing") return shown.empty() ? "" : "saw " + quoted(shown) + "; " + view();
  if (w[1] == "prompt") return promptShown() ? "" : "no prompt; " + view();
  if (w[1] == "noprompt") return promptShown() ? "the prompt shows; " + view() : "";
  // The whole shown line must match exactly; part of it is not enough.
  return shown == w[1] ? "" : "saw " + quoted(shown) + "; " + view();
}

// Appended to failure messages, so it must cope with a scene that has no player, line or prompt.
std::string Autopilot::view() const {
  char buf[200];
  std::string pos = "no player";
  if (Object* p = findPlayer(game_.world())) {
    const Vec3 v = p->position();
    std::snprintf(buf, sizeof buf, "player at (%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    pos = buf;
  }
  const std::string line = shownLine();
  return "scene " + quoted(game_.sceneName()) + ", " + pos + ", " +
         (line.empty() ? std::string("no line") : "line " + quoted(line)) + ", " +
         (promptShown() ? "prompt shown" : "no prompt");
}

}  // namespace dh::app
