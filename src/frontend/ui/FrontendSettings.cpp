#include "frontend/ui/FrontendSettings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/Preferences.h"

namespace dh::frontend {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

float clampOr(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// Reads one key if present; a present key of the wrong type makes the whole file unreadable.
template <class T>
void read(const json& j, const char* key, T& into) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean())
      throw std::runtime_error(std::string("\"") + key + "\" is not true/false");
  } else {
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" is not a number");
  }
  into = it->get<T>();
}

}  // namespace

void FrontendSettings::clamp() {
  const FrontendSettings d;
  masterVolume = clampOr(masterVolume, 0.0f, 1.0f, d.masterVolume);
  musicVolume = clampOr(musicVolume, 0.0f, 1.0f, d.musicVolume);
  effectsVolume = clampOr(effectsVolume, 0.0f, 1.0f, d.effectsVolume);
  fieldOfView = clampOr(fieldOfView, kMinFieldOfView, kMaxFieldOfView, d.fieldOfView);
  subtitleScale = clampOr(subtitleScale, kMinSubtitleScale, kMaxSubtitleScale, d.subtitleScale);
}

std::string defaultSettingsPath() { return engine::configPath("frontend.json"); }

FrontendSettings loadSettings(const std::string& path, std::string* warning) {
  FrontendSettings s;
  std::error_code ec;
  if (!fs::exists(path, ec)) return s;
  try {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot open the file");
    std::stringstream text;
    text << f.rdbuf();
    const json j = json::parse(text.str());
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    read(j, "masterVolume", s.masterVolume);
    read(j, "musicVolume", s.musicVolume);
    read(j, "effectsVolume", s.effectsVolume);
    read(j, "fieldOfView", s.fieldOfView);
    read(j, "invertLook", s.invertLook);
    read(j, "subtitleScale", s.subtitleScale);
    read(j, "subtitleBox", s.subtitleBox);
    read(j, "fullscreen", s.fullscreen);
    read(j, "vsync", s.vsync);
    s.clamp();
    return s;
  } catch (const std::exception& e) {
    const std::string aside = path + ".broken";
    fs::rename(path, aside, ec);
    if (warning) {
      *warning = "settings file " + path + " is unreadable (" + e.what() + "); ";
      *warning += ec ? "it could not be moved aside, " : "moved to " + aside + ", ";
      *warning += "using the default settings";
    }
    return FrontendSettings{};
  }
}

bool saveSettings(const std::string& path, const FrontendSettings& settings, std::string* error) {
  FrontendSettings s = settings;
  s.clamp();
  const json j = {{"masterVolume", s.masterVolume},
                  {"musicVolume", s.musicVolume},
                  {"effectsVolume", s.effectsVolume},
                  {"fieldOfView", s.fieldOfView},
                  {"invertLook", s.invertLook},
                  {"subtitleScale", s.subtitleScale},
                  {"subtitleBox", s.subtitleBox},
                  {"fullscreen", s.fullscreen},
                  {"vsync", s.vsync}};
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  const fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
  const std::string temp = path + ".tmp";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    if (!f) return fail("cannot write " + temp);
    f << j.dump(2) << '\n';
    f.flush();
    if (!f) {
      f.close();
      fs::remove(temp, ec);
      return fail("cannot write " + temp);
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return fail("cannot replace " + path + ": " + ec.message());
  }
  return true;
}

}  // namespace dh::frontend
