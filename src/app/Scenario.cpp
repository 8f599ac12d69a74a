#include "app/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Game.h"
#include "engine/Objective.h"
#include "engine/prefs/Checkpoint.h"
#include "engine/scene/Limits.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::app {

using namespace dh::engine;

// Blanks separate words, and a quote at the start of a word keeps blanks inside it: `expect log "a
// b"` gives expect, log and a b. A pair of quotes with nothing between gives an empty word.
// Without a closing quote the rest of the line becomes the word and `error` is set, when the
// caller passed one.
std::vector<std::string> splitWords(const std::string& line, std::string* error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash inside quotes takes the next character as it is, so \" is a quote and \n is
        // just the letter n. As the last character of the line it has nothing to escape and is
        // kept.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed && error) *error = "unclosed quote";
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    out.push_back(word);
  }
  return out;
}

namespace {

// Names match in exact case. `key` is left unset on false, so the caller may use it only after
// true; in runText a wrong key name thus drops through to "cannot read this line".
bool keyByName(const std::string& name, Key& key) {
  static const std::pair<const char*, Key> keys[] = {
      {"E", Key::E},           {"Space", Key::Space}, {"LeftShift", Key::LeftShift},
      {"Escape", Key::Escape}, {"W", Key::W},         {"A", Key::A},
      {"S", Key::S},           {"D", Key::D},         {"Up", Key::Up},
      {"Down", Key::Down},     {"Left", Key::Left},   {"Right", Key::Right}};
  for (auto& [n, k] : keys)
    if (name == n) {
      key = k;
      return true;
    }
  return false;
}

// A finite number written whole: "nan", "inf" and "1e400" are not numbers here.
bool parseNumber(const std::string& s, double& v) {
  // strtod reads nothing from an empty string and leaves `end` at its start, which the
  // whole-string test below would take for a valid 0.
  if (s.empty() || s.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

// A count of frames: a whole number from 0 to kMaxFrames.
bool parseCount(const std::string& s, long& n) {
  // Nine digits fit a long of 32 bits, so stol below cannot throw. Signs, points and blanks are
  // refused by the loop.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  n = std::stol(s);
  return n <= kMaxFrames;
}

// A count written plainly: "0", or digits without a leading zero, at most kMaxFrames.
bool isPlainCount(const std::string& s) {
  long n = 0;
  return parseCount(s, n) && (s == "0" || s[0] != '0');
}

// Seconds of game time: finite, from 0 to kMaxSeconds.
bool parseSeconds(const std::string& s, double& v) {
  return parseNumber(s, v) && v >= 0 && v <= kMaxSeconds;
}

// The frames `seconds` of game time take at the step `dt` (which is in (0, 1]), or -1 when
// that is more than kMaxFrames (a tiny dt makes the quotient overflow).
long framesFor(double seconds, double dt) {
  // The small subtraction keeps rounding noise from costing a frame: a quotient of 6.0000000001
  // gives 6 and not 7. The limit is compared as a double, before the cast, because casting a
  // double too large for a long is undefined.
  const double n = std::ceil(seconds / dt - 1e-9);
  return n <= static_cast<double>(kMaxFrames) ? static_cast<long>(n) : -1;
}

}  // namespace

namespace {

// The first object tagged Player that is not about to be destroyed, or null; callers have to test
// for it.
Object* player(World& w) {
  for (Object* o : w.allObjects())
    if (o->tag() == "Player" && !o->destroyPending()) return o;
  return nullptr;
}

// How close a box on `boxObject` (a Collider's box) comes to the segment from `a` to `b`.
float boxDistance(const Object& boxObject, const ColliderComponent& box, Vec3 a, Vec3 b) {
  // The box's own centre may be offset from its object, so it goes through the full matrix.
  const Vec3 centre = Vec3(boxObject.worldMatrix() * Vec4(box.center, 1.0f));
  // Only the rotation is undone, so distances stay in world units; the scale is put into `half`
  // instead, as an absolute value because a mirrored object has a negative one.
  const Quat toLocal = glm::inverse(boxObject.worldRotation());
  const Vec3 half = box.size * glm::abs(boxObject.worldScale()) * 0.5f;
  // Distance from the point at fraction t of the segment to the box, zero inside it. With half
  // (0.5, 1, 0.05) and local (0.8, 0.3, 0.45) the excess is (0.3, 0, 0.4), so 0.5.
  auto at = [&](float t) {
    const Vec3 local = rotate(toLocal, a + (b - a) * t - centre);
    return glm::length(glm::max(glm::abs(local) - half, Vec3(0.0f)));
  };
  // The distance to a box is convex along a straight line: a ternary search finds its least.
  float lo = 0.0f, hi = 1.0f;
  // Each round keeps two thirds of the interval, so sixty leave about 3e-11 of it, finer than a
  // float resolves near 1. Equal values may drop the upper third, since on a convex curve a least
  // point then lies between m1 and m2.
  for (int i = 0; i < 60; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (at(m1) <= at(m2))
      hi = m2;
    else
      lo = m1;
  }
  return at((lo + hi) / 2);
}

// Depth first, the object itself before its children; an inactive object hides everything below
// it. Null when no active object carries a camera.
const Camera* cameraUnder(const Object& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (const auto* cam = o.component<Camera>()) return cam;
  for (const Object* c : o.children())
    if (const Camera* cam = cameraUnder(*c)) return cam;
  return nullptr;
}

// The nearest a surface may come to the camera before some of it is cut away by the near plane:
// the distance to the plane's corners, for a window as wide as 16:9.
float nearReach(const Camera& cam) {
  const float tanHalf = std::tan(glm::radians(cam.fieldOfView) / 2);
  const float aspect = 16.0f / 9.0f;
  // The corner lies nearPlane ahead, nearPlane * tanHalf up and that times the aspect sideways.
  // With a field of view of 60 degrees and a near plane of 0.3 this is 0.3 * sqrt(2.387), about
  // 0.46.
  return cam.nearPlane * std::sqrt(1 + tanHalf * tanHalf * (1 + aspect * aspect));
}

}  // namespace

namespace {

// What an expectation's failure says it expected: its last word ("true", a count, a text), or
// for one that names only an object, what it expects of it.
std::string expectedOf(const std::vector<std::string>& cond) {
  if (!cond.empty() && cond[0] == "clear") return "it clear of the player";
  // `cond` must not be empty here: check() reports an empty condition as unknown, and the callers
  // return on that first.
  return cond.back();
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string missingScene(const std::string& name) { return "no scene named \"" + name + "\""; }

}  // namespace

// A load error is excused only when it ends in the missing-scene message for a name that a met
// `load` expectation recorded. A scene that exists but fails for another reason still counts as
// failed. The match is on wording, so missingScene has to agree with the text the game reports.
bool ScenarioRunner::failedLoad() const {
  const std::string& error = game_.loadError();
  if (error.empty()) return false;
  for (const std::string& name : expectedLoads_)
    if (endsWith(error, missingScene(name))) return false;
  return true;
}

void ScenarioRunner::frame() {
  // Keys go up only after the step, so the game sees a pressed key down for one frame: `press E`
  // then `frames 3` has E down in the first step only. After `frames 0` the key is still waiting.
  game_.step(dt_);
  for (int k : releaseAfter_) game_.inputState().release(static_cast<Key>(k));
  releaseAfter_.clear();
}

FlagRef* ScenarioRunner::flag(const std::string& name) {
  // Listed on the first lookup and reused for the life of the runner.
  if (flags_.empty()) flags_ = listFlags(game_.flags());
  return findFlag(flags_, name);
}

std::string ScenarioRunner::check(const std::vector<std::string>& w, size_t i, bool& known) {
  known = true;
  unknownWhy_ = "unknown expectation";
  auto need = [&](size_t n) { return w.size() >= i + n; };
  if (!need(1)) {
    known = false;
    return "";
  }
  const std::string& what = w[i];
  // A counted expectation ends with a whole number of times, written plainly: "-5", "2.0" or
  // "07" would never be met, and are refused rather than failed.
  const size_t countAt = what == "ad" || what == "tagged"               ? 2
                         : (what == "log" || what == "load") && need(3) ? 2
                         : what == "sound" && need(4)                   ? 3
                                                                        : 0;
  if (countAt && need(countAt + 1) && !isPlainCount(w[i + countAt])) {
    known = false;
    unknownWhy_ = "a count is a whole number from 0 to " + std::to_string(kMaxFrames);
    return "";
  }
  const auto& events = game_.trace().events();
  auto countEvents = [&](const std::string& ev, const std::string& key, const std::string& value,
                         const std::string& key2 = "", const std::string& value2 = "") {
    int n = 0;
    for (size_t k = std::min(countFrom_, events.size()); k < events.size(); ++k) {
      const auto& e = events[k];
      if (e.event != ev) continue;
      if (!key.empty() && (!e.field(key) || *e.field(key) != value)) continue;
      if (!key2.empty() && (!e.field(key2) || *e.field(key2) != value2)) continue;
      ++n;
    }
    return n;
  };
  if (what == "flag" && need(3)) {
    FlagRef* f = flag(w[i + 1]);
    if (!f) return "no flag named " + w[i + 1];
    std::string found = formatFlag(*f);
    if (found == w[i + 2]) return "";
    // Numbers compare by value ("1" matches 1.0).
    double a, b;
    if (parseNumber(found, a) && parseNumber(w[i + 2], b) && std::fabs(a - b) < 1e-5) return "";
    return found;
  }
  if (what == "checkpoint" && need(2)) {
    const std::string saved = game_.checkpoints().savedScene();
    const std::string found = saved.empty() ? "none" : saved;
    return found == w[i + 1] ? "" : "\"" + found + "\"";
  }
  if (what == "scene" && need(2))
    return game_.sceneName() == w[i + 1] ? "" : "\"" + game_.sceneName() + "\"";
  if (what == "active" && need(3)) {
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    std::string found = o->activeInHierarchy() ? "true" : "false";
    return found == w[i + 2] ? "" : found;
  }
  if (what == "text" && need(3)) {
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    auto* t = o->component<Text>();
    if (!t) return "no Text on " + w[i + 1];
    return t->text() == w[i + 2] ? "" : "\"" + t->text() + "\"";
  }
  if (what == "camera" && need(4)) {
    // expect camera PATH exposure|motionBlur|ambientOcclusion VALUE
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    auto* cam = o->component<Camera>();
    if (!cam) return "no Camera on " + w[i + 1];
    const std::string& effect = w[i + 2];
    if (effect == "exposure") {
      double want;
      if (!parseNumber(w[i + 3], want)) return "a bad number";
      return std::fabs(cam->postExposure() - want) < 1e-5 ? ""
                                                          : std::to_string(cam->postExposure());
    }
    if (effect != "motionBlur" && effect != "ambientOcclusion") return "no effect named " + effect;
    bool on = effect == "motionBlur" ? cam->motionBlur() : cam->ambientOcclusion();
    std::string found = on ? "true" : "false";
    return found == w[i + 3] ? "" : found;
  }
  if ((what == "log" || what == "nolog") && need(2)) {
    int n = countEvents("log", "text", w[i + 1]);
    if (what == "nolog") return n == 0 ? "" : std::to_string(n) + " times";
    if (need(3)) return std::to_string(n) == w[i + 2] ? "" : std::to_string(n) + " times";
    return n > 0 ? "" : "never";
  }
  if (what == "ad" && need(3)) {
    int n = countEvents("ad", "call", w[i + 1]);
    return std::to_string(n) == w[i + 2] ? "" : std::to_string(n);
  }
  if (what == "position" && need(6)) {
    // expect position PATH X Y Z TOLERANCE (world space; "-" skips an axis)
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    Vec3 p = o->position();
    double tol, want;
    if (!parseNumber(w[i + 5], tol) || tol < 0) return "a bad tolerance";
    for (int a = 0; a < 3; ++a) {
      if (w[i + 2 + a] == "-") continue;
      if (!parseNumber(w[i + 2 + a], want) || std::fabs(p[a] - want) > tol) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
        return buf;
      }
    }
    return "";
  }
  if (what == "yaw" && need(4)) {
    // expect yaw PATH DEGREES TOLERANCE: the heading about the vertical axis
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    Vec3 f = o->forward();
    double yaw = glm::degrees(std::atan2(f.x, f.z)), want, tol;
    if (!parseNumber(w[i + 2], want) || !parseNumber(w[i + 3], tol) || tol < 0)
      return "a bad number";
    double diff = std::fmod(std::fabs(yaw - want) + 540.0, 360.0) - 180.0;
    return std::fabs(diff) <= tol ? "" : std::to_string(yaw);
  }
  if (what == "clear" && need(2)) {
    // expect clear PATH: the solid box on PATH (a door's leaf) is outside the player's capsule
    // and further from his camera than the near plane reaches.
    Object* o = game_.world().find(w[i + 1]);
    if (!o) return "no object at " + w[i + 1];
    auto* box = o->component<ColliderComponent>();
    if (!box || box->isTrigger || box->shape != ShapeKind::Box)
      return "no solid box Collider on " + w[i + 1];
    Object* p = player(game_.world());
    auto* body = p ? p->component<CharacterMoverComponent>() : nullptr;
    if (!body) return "no player with a CharacterMover";
    const float straight = std::max(0.0f, body->height / 2 - body->radius);
    const Vec3 centre = p->position();
    const float fromAxis =
        boxDistance(*o, *box, centre - Vec3(0, straight, 0), centre + Vec3(0, straight, 0));
    const Camera* cam = cameraUnder(*p);
    const float fromEye =
        cam ? boxDistance(*o, *box, cam->owner().position(), cam->owner().position()) : 1e9f;
    // A capsule resting against something reads a hair inside it (the mover's slop).
    const bool inBody = fromAxis < body->radius - 1e-3f;
    const bool inEye = cam && fromEye <= nearReach(*cam);
    if (!inBody && !inEye) return "";
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "%.3f m from the capsule's axis (radius %.2f), %.3f m from the camera", fromAxis,
                  body->radius, fromEye);
    return buf;
  }
  if (what == "objective" && need(2)) {
    const std::string now = currentObjective(game_.world());
    return now == w[i + 1] ? "" : "\"" + now + "\"";
  }
  if (what == "audiopause" && need(2)) {
    std::string found = game_.audioPaused() ? "true" : "false";
    return found == w[i + 1] ? "" : found;
  }
  if (what == "timescale" && need(2)) {
    double want;
    if (!parseNumber(w[i + 1], want)) return "a bad number";
    return std::fabs(game_.clock().timeScale - want) < 1e-6
               ? ""
               : std::to_string(game_.clock().timeScale);
  }
  if (what == "exists" && need(3)) {
    std::string found = game_.world().find(w[i + 1]) ? "true" : "false";
    return found == w[i + 2] ? "" : found;
  }
  if (what == "tagged" && need(3)) {
    std::string found = std::to_string(game_.countWithTag(w[i + 1]));
    return found == w[i + 2] ? "" : found;
  }
  if (what == "quit" && need(2)) {
    std::string found = game_.quitRequested() ? "true" : "false";
    return found == w[i + 1] ? "" : found;
  }
  if (what == "load" && need(2)) {
    // Load requests by scene name. A request for a scene that has no file in the data folder
    // fails to load; this expectation accepts that, so a story can be checked up to the edge
    // of the scenes that exist.
    int n = countEvents("load-request", "name", w[i + 1]);
    std::string found;
    if (need(3))
      found = std::to_string(n) == w[i + 2] ? "" : std::to_string(n) + " times";
    else
      found = n > 0 ? "" : "never";
    if (found.empty()) expectedLoads_.insert(w[i + 1]);
    return found;
  }
  if (what == "sound" && need(3)) {
    int n = countEvents("sound", "object", w[i + 1], "call", w[i + 2]);
    if (need(4)) return std::to_string(n) == w[i + 3] ? "" : std::to_string(n) + " times";
    return n > 0 ? "" : "never";
  }
  if (what == "voice" && need(2)) {
    // Starts of a line's voice (its own, or a scene's voice source speaking it).
    int n = countEvents("voice", "call", "start", "text", w[i + 1]);
    if (need(3)) return std::to_string(n) == w[i + 2] ? "" : std::to_string(n) + " times";
    return n > 0 ? "" : "never";
  }
  if (what == "speaking" && need(2)) {
    // The lines whose voices the audio is asked to play now ("none": not one).
    std::string found;
    for (const auto& l : game_.soundScene().lines()) found += (found.empty() ? "" : ", ") + l.text;
    if (w[i + 1] == "none") return found.empty() ? "" : found;
    for (const auto& l : game_.soundScene().lines())
      if (l.text == w[i + 1]) return "";
    return found.empty() ? "none" : found;
  }
  if (what == "reverb" && need(2)) {
    const std::string& r = game_.soundScene().reverb();
    const std::string want = w[i + 1] == "none" ? "" : w[i + 1];
    return r == want ? "" : (r.empty() ? "none" : r);
  }
  if (what == "surface" && need(3)) {
    // The surface under a footsteps SoundSource ("none": no area names one).
    Object* o = game_.world().find(w[i + 1]);
    auto* s = o ? o->component<SoundSourceComponent>() : nullptr;
    if (!s || !s->steps) return "no footsteps source at " + w[i + 1];
    const std::string want = w[i + 2] == "none" ? "" : w[i + 2];
    return s->surface == want ? "" : (s->surface.empty() ? "none" : s->surface);
  }
  known = false;
  return "";
}

namespace {

// A scenario file beside the current one: a plain name, never a path that could leave the folder.
bool isPlainFileName(const std::string& name) {
  // Refusing a leading dot rules out "..", and the characters allowed below include no path
  // separator.
  if (name.empty() || name.front() == '.' || name.size() > 255) return false;
  // The bytes are taken unsigned because isalnum is undefined for negative values other than EOF.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

}  // namespace

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {false, 0, path + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  playFrom(path);
  return runText(ss.str(), path);
}

void ScenarioRunner::playFrom(const std::string& path) {
  folder_ = std::filesystem::path(path).parent_path();
  if (folder_.empty()) folder_ = ".";
  std::error_code ec;
  playing_ = {std::filesystem::weakly_canonical(path, ec)};
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  // The file may hold anything: the message shows every byte, escaped where unprintable.
  auto failAt = [&](const std::string& msg) {
    return ScenarioResult{
        false, lineNo,
        printableText(name + ":" + std::to_string(lineNo) + ": " + shortened(line) + ": " +
                      shortened(msg, 8 * kQuotedLength))};
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string err;
    auto w = splitWords(line, &err);
    // A load expectation may acknowledge a scene this data folder does not have yet.
    const bool expectsLoad =
        w.size() >= 3 && (w[0] == "expect" || w[0] == "until") && w[1] == "load";
    if (failedLoad() && !expectsLoad) return failAt("a scene failed to load: " + game_.loadError());
    if (!err.empty()) return failAt(err);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    double num = 0;
    long count = 0;
    Key key;
    try {
      if (cmd == "load" && w.size() == 2) {
        if (auto why = engine::nameProblem(w[1]); !why.empty()) return failAt(why);
        if (arrivedIn_.empty()) {
          game_.loadSceneNow(w[1]);
        } else if (w[1] != arrivedIn_) {
          return failAt("the story brought the game to " + arrivedIn_ + ", not " + w[1]);
        } else {
          // The story has loaded this scene itself: the route plays on from here.
          arrivedIn_.clear();
          countFrom_ = game_.trace().events().size();
        }
      } else if (cmd == "continue" && w.size() == 2) {
        // Another scenario file of the same folder, played on in this game.
        if (!isPlainFileName(w[1])) return failAt("continue takes a file name of this folder");
        const std::filesystem::path next = folder_ / w[1];
        std::error_code ec;
        const std::filesystem::path same = std::filesystem::weakly_canonical(next, ec);
        // A file that continues itself, or one that leads back to it, would never end.
        if (std::find(playing_.begin(), playing_.end(), same) != playing_.end()) {
          std::string chain;
          for (auto& p : playing_) chain += p.filename().string() + " > ";
          return failAt("continue would play " + w[1] + " again, which never ends: " + chain +
                        w[1]);
        }
        std::ifstream in(next);
        if (!in) return failAt("cannot read " + w[1]);
        std::stringstream ss;
        ss << in.rdbuf();
        arrivedIn_ = game_.sceneName();
        playing_.push_back(same);
        ScenarioResult inner = runText(ss.str(), w[1]);
        playing_.pop_back();
        arrivedIn_.clear();
        if (!inner.ok) return failAt(inner.message);
      } else if (cmd == "dt") {
        if (w.size() != 2 || !parseNumber(w[1], num) || num <= 0 || num > 1)
          return failAt("dt is a number of seconds above 0 and at most 1");
        dt_ = num;
      } else if (cmd == "frames") {
        if (w.size() != 2 || !parseCount(w[1], count))
          return failAt("frames is a whole number from 0 to " + std::to_string(kMaxFrames));
        for (long f = 0; f < count && !game_.quitRequested(); ++f) frame();
      } else if (cmd == "seconds") {
        if (w.size() != 2 || !parseSeconds(w[1], num))
          return failAt("seconds is a number from 0 to " + std::to_string(int(kMaxSeconds)));
        const long n = framesFor(num, dt_);
        if (n < 0) return failAt("more than " + std::to_string(kMaxFrames) + " frames");
        for (long f = 0; f < n && !game_.quitRequested(); ++f) frame();
      } else if ((cmd == "hold" || cmd == "press" || cmd == "release" || cmd == "tap") &&
                 w.size() == 2 && keyByName(w[1], key)) {
        auto& st = game_.inputState();
        if (cmd == "tap") {
          // Down and up again before the next frame, as a quick finger does: pressed once,
          // never seen held.
          if (!st.down[static_cast<size_t>(key)]) st.press(key), st.release(key);
        } else if (cmd == "release") {
          st.release(key);
        } else if (cmd == "press") {
          st.press(key);
          releaseAfter_.push_back(static_cast<int>(key));
        } else if (!st.down[static_cast<size_t>(key)]) {
          st.press(key);
        }
      } else if (cmd == "axis" && w.size() == 3 && parseNumber(w[2], num)) {
        game_.inputState().axes[w[1]] = static_cast<float>(num);
      } else if (cmd == "teleport" && w.size() == 2) {
        Object* target = game_.world().find(w[1]);
        Object* p = player(game_.world());
        if (!target) return failAt("no object at " + w[1]);
        if (!p) return failAt("the scene has no object tagged Player");
        p->setPosition(target->position());
        if (auto* m = p->component<CharacterMoverComponent>()) game_.world().syncMover(*m);
      } else if (cmd == "call" && w.size() == 3) {
        Object* target = game_.world().find(w[1]);
        if (!target) return failAt("no object at " + w[1]);
        auto dot = w[2].find('.');
        Script* s = target->script(w[2].substr(0, dot));
        if (!s || dot == std::string::npos)
          return failAt("no script " + w[2].substr(0, dot) + " on " + w[1]);
        Operation op = findOperation(*s, w[2].substr(dot + 1));
        if (!op) return failAt("no operation " + w[2]);
        (s->*op)();
      } else if (cmd == "slide" && w.size() == 3 && parseNumber(w[2], num)) {
        Object* o = game_.world().find(w[1]);
        auto* slider = o ? o->component<SliderComponent>() : nullptr;
        if (!slider) return failAt("no Slider at " + w[1]);
        slider->setValue(static_cast<float>(num));
      } else if (cmd == "switch" && w.size() == 3 && (w[2] == "true" || w[2] == "false")) {
        Object* o = game_.world().find(w[1]);
        auto* toggle = o ? o->component<ToggleComponent>() : nullptr;
        if (!toggle) return failAt("no Toggle at " + w[1]);
        toggle->setValue(w[2] == "true");
      } else if (cmd == "option" && w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        // The player's accessibility choices, as the options screen sets them.
        const bool on = w[2] == "on";
        if (w[1] == "press-instead-of-hold")
          game_.inputState().pressInsteadOfHold = on;
        else if (w[1] == "reduce-flashing")
          game_.presentation().reduceFlashing = on;
        else if (w[1] == "camera-sway")
          game_.presentation().cameraMotion = on;
        else
          return failAt("no option named " + w[1]);
      } else if (cmd == "set" && w.size() == 3) {
        FlagRef* f = flag(w[1]);
        if (!f) return failAt("no flag named " + w[1]);
        if (!parseFlag(*f, w[2])) return failAt("not a value for " + w[1]);
      } else if (cmd == "expect") {
        bool known;
        std::string found = check(w, 1, known);
        if (!known) return failAt(unknownWhy_);
        if (!found.empty())
          return failAt("expected " + expectedOf({w.begin() + 1, w.end()}) + ", found " + found);
      } else if (cmd == "until" && w.size() >= 4 && w[w.size() - 2] == "within") {
        if (!parseSeconds(w.back(), num))
          return failAt("within takes a number of seconds from 0 to " +
                        std::to_string(int(kMaxSeconds)));
        // At least the frames that cover the time, counted, so the wait always ends.
        const long limit = framesFor(num, dt_);
        if (limit < 0) return failAt("more than " + std::to_string(kMaxFrames) + " frames");
        std::vector<std::string> cond(w.begin() + 1, w.end() - 2);
        bool known;
        std::string found = check(cond, 0, known);
        if (!known) return failAt(unknownWhy_);
        for (long waited = 0;
             !found.empty() && waited < limit && !game_.quitRequested() && !failedLoad();
             ++waited) {
          frame();
          found = check(cond, 0, known);
        }
        if (!found.empty())
          return failAt("not within " + w.back() + " s: expected " + expectedOf(cond) + ", found " +
                        found);
      } else if (cmd == "always" && w.size() >= 4 && w[w.size() - 2] == "for") {
        if (!parseSeconds(w.back(), num))
          return failAt("for takes a number of seconds from 0 to " +
                        std::to_string(int(kMaxSeconds)));
        const long n = framesFor(num, dt_);
        if (n < 0) return failAt("more than " + std::to_string(kMaxFrames) + " frames");
        std::vector<std::string> cond(w.begin() + 1, w.end() - 2);
        bool known;
        std::string found = check(cond, 0, known);
        if (!known) return failAt(unknownWhy_);
        // Checked before the first frame and after every one: the first frame it fails stops.
        long ran = 0;
        while (found.empty() && ran < n && !game_.quitRequested() && !failedLoad()) {
          frame();
          ++ran;
          found = check(cond, 0, known);
        }
        if (!found.empty()) {
          char when[48];
          std::snprintf(when, sizeof when, "after %.3f s: expected ", ran * dt_);
          return failAt(std::string(when) + expectedOf(cond) + ", found " + found);
        }
        // A game that ends inside the window has not shown the expectation held for it.
        if (ran < n) {
          char when[96];
          std::snprintf(when, sizeof when, "held only %.3f s of %g s: ", ran * dt_, num);
          return failAt(std::string(when) +
                        (failedLoad() ? "a scene failed to load" : "the game quit") +
                        " before the time was up");
        }
      } else {
        return failAt("cannot read this line");
      }
    } catch (const SceneError& e) {
      return failAt(e.what());
    }
  }
  if (failedLoad()) return failAt("a scene failed to load: " + game_.loadError());
  return {};
}

}  // namespace dh::app
