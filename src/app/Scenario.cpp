#include "app/Scenario.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Game.h"
#include "engine/scene/Limits.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::app {

using namespace dh::engine;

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

bool parseNumber(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

Object* player(World& w) {
  for (Object* o : w.allObjects())
    if (o->tag() == "Player" && !o->destroyPending()) return o;
  return nullptr;
}

}  // namespace

void ScenarioRunner::frame() {
  game_.step(dt_);
  for (int k : releaseAfter_) game_.inputState().release(static_cast<Key>(k));
  releaseAfter_.clear();
}

std::string ScenarioRunner::check(const std::vector<std::string>& w, size_t i, bool& known) {
  known = true;
  auto need = [&](size_t n) { return w.size() >= i + n; };
  if (!need(1)) {
    known = false;
    return "";
  }
  const std::string& what = w[i];
  const auto& events = game_.trace().events();
  auto countEvents = [&](const std::string& ev, const std::string& key, const std::string& value,
                         const std::string& key2 = "", const std::string& value2 = "") {
    int n = 0;
    for (auto& e : events) {
      if (e.event != ev) continue;
      if (!key.empty() && (!e.field(key) || *e.field(key) != value)) continue;
      if (!key2.empty() && (!e.field(key2) || *e.field(key2) != value2)) continue;
      ++n;
    }
    return n;
  };
  if (what == "flag" && need(3)) {
    auto flags = listFlags(game_.flags());
    FlagRef* f = findFlag(flags, w[i + 1]);
    if (!f) return "no flag named " + w[i + 1];
    std::string found = formatFlag(*f);
    if (found == w[i + 2]) return "";
    // Numbers compare by value ("1" matches 1.0).
    double a, b;
    if (parseNumber(found, a) && parseNumber(w[i + 2], b) && std::fabs(a - b) < 1e-5) return "";
    return found;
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
    if (!parseNumber(w[i + 5], tol)) return "a bad tolerance";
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
    if (!parseNumber(w[i + 2], want) || !parseNumber(w[i + 3], tol)) return "a bad number";
    double diff = std::fmod(std::fabs(yaw - want) + 540.0, 360.0) - 180.0;
    return std::fabs(diff) <= tol ? "" : std::to_string(yaw);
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
  if (what == "sound" && need(3)) {
    int n = countEvents("sound", "object", w[i + 1], "call", w[i + 2]);
    if (need(4)) return std::to_string(n) == w[i + 3] ? "" : std::to_string(n) + " times";
    return n > 0 ? "" : "never";
  }
  known = false;
  return "";
}

ScenarioResult ScenarioRunner::runFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {false, 0, path + ": cannot be read"};
  std::stringstream ss;
  ss << in.rdbuf();
  return runText(ss.str(), path);
}

ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto failAt = [&](const std::string& msg) {
    return ScenarioResult{false, lineNo,
                          name + ":" + std::to_string(lineNo) + ": " + line + ": " + msg};
  };
  while (std::getline(in, line)) {
    if (!game_.loadError().empty()) return failAt("a scene failed to load: " + game_.loadError());
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string err;
    auto w = splitWords(line, &err);
    if (!err.empty()) return failAt(err);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& cmd = w[0];
    double num = 0;
    Key key;
    try {
      if (cmd == "load" && w.size() == 2) {
        if (auto why = engine::nameProblem(w[1]); !why.empty()) return failAt(why);
        game_.loadSceneNow(w[1]);
      } else if (cmd == "dt" && w.size() == 2 && parseNumber(w[1], num) && num >= 0) {
        dt_ = num;
      } else if (cmd == "frames" && w.size() == 2 && parseNumber(w[1], num) && num >= 0) {
        for (int f = 0; f < static_cast<int>(num) && !game_.quitRequested(); ++f) frame();
      } else if (cmd == "seconds" && w.size() == 2 && parseNumber(w[1], num) && num >= 0) {
        int n = dt_ > 0 ? static_cast<int>(std::ceil(num / dt_ - 1e-9)) : 0;
        for (int f = 0; f < n && !game_.quitRequested(); ++f) frame();
      } else if ((cmd == "hold" || cmd == "press" || cmd == "release") && w.size() == 2 &&
                 keyByName(w[1], key)) {
        auto& st = game_.inputState();
        if (cmd == "release") {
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
      } else if (cmd == "set" && w.size() == 3) {
        auto flags = listFlags(game_.flags());
        FlagRef* f = findFlag(flags, w[1]);
        if (!f) return failAt("no flag named " + w[1]);
        if (!parseFlag(*f, w[2])) return failAt("not a value for " + w[1]);
      } else if (cmd == "expect") {
        bool known;
        std::string found = check(w, 1, known);
        if (!known) return failAt("unknown expectation");
        if (!found.empty()) return failAt("expected " + w.back() + ", found " + found);
      } else if (cmd == "until" && w.size() >= 4 && w[w.size() - 2] == "within" &&
                 parseNumber(w.back(), num)) {
        std::vector<std::string> cond(w.begin() + 1, w.end() - 2);
        bool known;
        std::string found = check(cond, 0, known);
        if (!known) return failAt("unknown expectation");
        double waited = 0;
        while (!found.empty() && waited < num && !game_.quitRequested() &&
               game_.loadError().empty()) {
          frame();
          waited += dt_;
          found = check(cond, 0, known);
        }
        if (!found.empty())
          return failAt("not within " + w.back() + " s: expected " + cond.back() + ", found " +
                        found);
      } else {
        return failAt("cannot read this line");
      }
    } catch (const SceneError& e) {
      return failAt(e.what());
    }
  }
  if (!game_.loadError().empty()) return failAt("a scene failed to load: " + game_.loadError());
  return {};
}

}  // namespace dh::app
