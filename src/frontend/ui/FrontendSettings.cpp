#include "frontend/ui/FrontendSettings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SafeFile.h"
#include "engine/prefs/StoredJson.h"

namespace dh::frontend {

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

// The file's "bindings": {"keyboard": {"interact": "F", ...}, "gamepad": {"interact": "Y", ...}}.
// Each entry goes in as the options screen binds (a key another action had is swapped), in the
// actions' order, so a file the game wrote reads back exactly and a hand-made one that gives a key
// to two actions still ends with one key for each.
template <class T>
void readBindingTable(const json& j, const char* device,
                      std::optional<T> (*byName)(std::string_view),
                      bool (Bindings::*bind)(Action, T), Bindings& into) {
  auto table = j.find(device);
  if (table == j.end() || !table->is_object()) return;
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    auto it = table->find(actionId(a));
    if (it == table->end() || !it->is_string()) continue;
    if (const auto value = byName(it->template get_ref<const std::string&>()))
      (into.*bind)(a, *value);
  }
}

void readBindings(const json& j, Bindings& into) {
  auto it = j.find("bindings");
  if (it == j.end() || !it->is_object()) return;
  readBindingTable<PhysicalKey>(*it, "keyboard", keyByName, &Bindings::bindKey, into);
  readBindingTable<PadButton>(*it, "gamepad", buttonByName, &Bindings::bindButton, into);
}

// Into what the file had: entries a later version added for its own actions stay.
void writeBindings(json& j, const Bindings& b) {
  json& out = j["bindings"];
  if (!out.is_object()) out = json::object();
  for (const char* device : {"keyboard", "gamepad"})
    if (!out[device].is_object()) out[device] = json::object();
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    if (!rebindable(a)) continue;
    out["keyboard"][actionId(a)] = std::string(keyName(b.key(a)));
    out["gamepad"][actionId(a)] = std::string(buttonName(b.button(a)));
  }
}

}  // namespace

void FrontendSettings::clamp() {
  const FrontendSettings d;
  masterVolume = clampOr(masterVolume, 0.0f, 1.0f, d.masterVolume);
  musicVolume = clampOr(musicVolume, 0.0f, 1.0f, d.musicVolume);
  effectsVolume = clampOr(effectsVolume, 0.0f, 1.0f, d.effectsVolume);
  voicesVolume = clampOr(voicesVolume, 0.0f, 1.0f, d.voicesVolume);
  fieldOfView = clampOr(fieldOfView, kMinFieldOfView, kMaxFieldOfView, d.fieldOfView);
  renderScale = clampOr(renderScale, kMinRenderScale, kMaxRenderScale, d.renderScale);
  subtitleScale = clampOr(subtitleScale, kMinSubtitleScale, kMaxSubtitleScale, d.subtitleScale);
  lookSensitivity =
      clampOr(lookSensitivity, kMinLookSensitivity, kMaxLookSensitivity, d.lookSensitivity);
  brightness = clampOr(brightness, kMinBrightness, kMaxBrightness, d.brightness);
}

float brightnessSymbolLevel(float brightness) {
  const float b = std::clamp(brightness, kMinBrightness, kMaxBrightness);
  return std::clamp(0.06f * (std::exp2(b) - std::exp2(kMinBrightness)), 0.0f, 1.0f);
}

std::string defaultSettingsPath() { return engine::configPath("frontend.json"); }

FrontendSettings parseSettings(const std::string& text) {
  FrontendSettings s;
  const json j = engine::parseStoredJson(text);
  if (!j.is_object()) throw std::runtime_error("not a JSON object");
  read(j, "masterVolume", s.masterVolume);
  read(j, "musicVolume", s.musicVolume);
  read(j, "effectsVolume", s.effectsVolume);
  read(j, "voicesVolume", s.voicesVolume);
  read(j, "fieldOfView", s.fieldOfView);
  read(j, "renderScale", s.renderScale);
  read(j, "invertLook", s.invertLook);
  read(j, "subtitleScale", s.subtitleScale);
  read(j, "subtitleBox", s.subtitleBox);
  read(j, "fullscreen", s.fullscreen);
  read(j, "vsync", s.vsync);
  read(j, "brightness", s.brightness);
  read(j, "lookSensitivity", s.lookSensitivity);
  read(j, "brightnessChosen", s.brightnessChosen);
  read(j, "showObjective", s.showObjective);
  read(j, "motionBlur", s.motionBlur);
  read(j, "ambientOcclusion", s.ambientOcclusion);
  read(j, "lowQuality", s.lowQuality);
  read(j, "reduceFlashing", s.reduceFlashing);
  read(j, "pressToHold", s.pressToHold);
  read(j, "cameraSway", s.cameraSway);
  read(j, "vignette", s.vignette);
  read(j, "readMenusAloud", s.readMenusAloud);
  read(j, "flashWarningSeen", s.flashWarningSeen);
  readBindings(j, s.bindings);
  s.clamp();
  return s;
}

FrontendSettings loadSettings(const std::string& path, std::string* warning) {
  engine::StoredFile file = engine::readStoredFile(path, "settings file");
  FrontendSettings s;
  if (file.state == engine::StoredFile::State::text) {
    try {
      s = parseSettings(file.text);
    } catch (const std::exception& e) {
      file = engine::setStoredFileAside(path, "settings file", e.what());
    }
  }
  if (warning) *warning = file.warning;
  return s;
}

bool saveSettings(const std::string& path, const FrontendSettings& settings, std::string* error) {
  FrontendSettings s = settings;
  s.clamp();
  // Keys a later version wrote, or the player added, stay in the file as it wrote them.
  std::map<std::string, std::string, std::less<>> kept;
  json j = json::object();
  if (engine::claimStoredFile(path)) {
    const engine::StoredFile old = engine::readStoredFile(path, "settings file");
    if (old.state == engine::StoredFile::State::text) {
      json read;
      try {
        read = engine::parseStoredJson(old.text);
      } catch (const std::exception&) {
        read = nullptr;
      }
      if (read.is_object()) kept = engine::memberTexts(old.text);
      // Bindings a later version added for its own actions stay beside ours.
      if (read.is_object() && read.contains("bindings")) j["bindings"] = read["bindings"];
      // An unreadable file still here could not be moved aside: it is not saved over.
      if (!read.is_object()) {
        if (error) *error = path + " is unreadable and was not moved aside; not saved";
        return false;
      }
    } else if (!old.writable) {
      if (error) *error = old.warning;
      return false;
    }
  }
  j["masterVolume"] = s.masterVolume;
  j["musicVolume"] = s.musicVolume;
  j["effectsVolume"] = s.effectsVolume;
  j["voicesVolume"] = s.voicesVolume;
  j["fieldOfView"] = s.fieldOfView;
  j["renderScale"] = s.renderScale;
  j["invertLook"] = s.invertLook;
  j["subtitleScale"] = s.subtitleScale;
  j["subtitleBox"] = s.subtitleBox;
  j["fullscreen"] = s.fullscreen;
  j["vsync"] = s.vsync;
  j["brightness"] = s.brightness;
  j["lookSensitivity"] = s.lookSensitivity;
  j["brightnessChosen"] = s.brightnessChosen;
  j["showObjective"] = s.showObjective;
  j["motionBlur"] = s.motionBlur;
  j["ambientOcclusion"] = s.ambientOcclusion;
  j["lowQuality"] = s.lowQuality;
  j["reduceFlashing"] = s.reduceFlashing;
  j["pressToHold"] = s.pressToHold;
  j["cameraSway"] = s.cameraSway;
  j["vignette"] = s.vignette;
  j["readMenusAloud"] = s.readMenusAloud;
  j["flashWarningSeen"] = s.flashWarningSeen;
  writeBindings(j, s.bindings);
  for (auto& [key, value] : j.items()) {
    // Indented as the file always was, unless a later version's entries kept inside (the
    // bindings) would grow many times over that way.
    std::string text = value.dump(2);
    if (const std::string flat = value.dump(); text.size() > 2 * flat.size() + 4096) text = flat;
    // Indented one level deeper: the value sits inside the file's object.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 3))
      text.replace(at, 1, "\n  ");
    kept[key] = std::move(text);
  }
  return engine::writeStoredFile(path, engine::objectText(kept), error);
}

}  // namespace dh::frontend
