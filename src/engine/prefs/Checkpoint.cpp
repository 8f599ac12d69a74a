#include "engine/prefs/Checkpoint.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/Printable.h"
#include "engine/prefs/SafeFile.h"
#include "engine/prefs/StoredJson.h"

namespace dh::engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const char* const kWhat = "checkpoint file";

// Writes one stored value into the flag; false when it is not of the flag's type.
bool readValue(const FlagRef& flag, const json& v) {
  if (auto b = std::get_if<bool*>(&flag.value)) {
    if (!v.is_boolean()) return false;
    **b = v.get<bool>();
    return true;
  }
  if (auto i = std::get_if<int*>(&flag.value)) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<std::int64_t>();
    // The library reads whole numbers without a minus sign as unsigned, and converting a huge one
    // to 64-bit signed wraps: 18446744073709551615 would become -1 and pass the range test below.
    // Hence this separate test on the unsigned value.
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return false;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    **i = static_cast<int>(n);
    return true;
  }
  // Whole numbers are accepted for a float flag too, so a stored 3 reads as 3.0.
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // A number past a float's range would come back as infinity, not as what was stored.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  *std::get<float*>(flag.value) = static_cast<float>(d);
  return true;
}

}  // namespace

std::string checkpointText(const std::string& scene, Flags& flags) {
  json f = json::object();
  for (auto& flag : listFlags(flags)) {
    if (auto b = std::get_if<bool*>(&flag.value))
      f[flag.name] = **b;
    else if (auto i = std::get_if<int*>(&flag.value))
      f[flag.name] = **i;
    else  // a float widens to a double exactly, and the shortest text of that reads back exact
      f[flag.name] = static_cast<double>(*std::get<float*>(flag.value));
  }
  json j = {{"version", kCheckpointVersion}, {"scene", scene}, {"flags", f}};
  return j.dump(2) + "\n";
}

std::optional<Checkpoint> parseCheckpoint(const std::string& text, const CheckpointScenes& known,
                                          std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Checkpoint> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  json j;
  try {
    j = parseStoredJson(text);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!j.is_object()) return fail("is not a JSON object");
  for (auto& [key, value] : j.items()) {
    (void)value;
    if (key != "version" && key != "scene" && key != "flags")
      return fail("has an unknown entry \"" + shortened(key) + "\"");
  }
  if (!j.contains("version") || !j["version"].is_number_integer() ||
      j["version"].get<std::int64_t>() != kCheckpointVersion)
    return fail("is not of this version of the game");
  if (!j.contains("scene") || !j["scene"].is_string()) return fail("names no scene");
  Checkpoint c;
  c.scene = j["scene"].get<std::string>();
  if (!known || !known(c.scene))
    return fail("names a scene that is no night: " + shortened(c.scene));
  if (!j.contains("flags") || !j["flags"].is_object()) return fail("holds no flags");
  const json& stored = j["flags"];
  auto list = listFlags(c.flags);
  for (auto& [key, value] : stored.items()) {
    (void)value;
    if (!findFlag(list, key)) return fail("names a flag the game does not have: " + shortened(key));
  }
  for (auto& flag : list) {
    auto it = stored.find(flag.name);
    if (it == stored.end()) return fail("lacks the flag " + flag.name);
    if (!readValue(flag, *it)) return fail("holds a value of the wrong kind for " + flag.name);
  }
  return c;
}

std::string statePath(const std::string& file) {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "state";
  }
  return (base / "drubos-hotel" / file).string();
}

CheckpointStore::CheckpointStore(std::string path, Flags& flags, CheckpointScenes known,
                                 std::function<void(const std::string&)> load)
    : path_(std::move(path)), flags_(flags), known_(std::move(known)), load_(std::move(load)) {}

void CheckpointStore::warn(const std::string& text) {
  warning_ = text;
  std::fprintf(stderr, "warning: %s\n", printableText(text).c_str());
}

// Read on first use rather than at construction: the scenes a checkpoint may name are only
// known once the scene library is in place.
void CheckpointStore::readOnce() {
  if (read_) return;
  read_ = true;
  if (path_.empty()) return;
  StoredFile file = readStoredFile(path_, kWhat);
  if (file.state == StoredFile::State::text) {
    std::string why;
    saved_ = parseCheckpoint(file.text, known_, &why);
    if (!saved_) file = setStoredFileAside(path_, kWhat, why);
  }
  if (!file.warning.empty()) warn(file.warning);
  // A file this copy may not write was said so just now: a failed save says no more.
  if (!file.writable && !file.warning.empty()) saveWarned_ = true;
}

void CheckpointStore::save(const std::string& scene) {
  // A file read later would overwrite what this night has just written.
  read_ = true;
  // Kept even when the write below fails, so a continue within this run still works.
  saved_ = Checkpoint{scene, flags_};
  if (path_.empty()) return;
  std::string error;
  if (!writeStoredFile(path_, checkpointText(scene, flags_), &error) && !saveWarned_) {
    saveWarned_ = true;  // one line, not one a night
    warn("could not save the checkpoint: " + error);
  }
}

void CheckpointStore::clear() {
  read_ = true;
  saved_.reset();
  if (path_.empty() || !claimStoredFile(path_)) return;
  std::error_code ec;
  // Only a plain file is ours to remove; anything else at the path is left as it is.
  if (fs::is_regular_file(fs::symlink_status(path_, ec)) && !fs::remove(path_, ec) && ec)
    warn("could not remove the checkpoint: " + ec.message());
}

std::string CheckpointStore::savedScene() {
  readOnce();
  return saved_ ? saved_->scene : std::string();
}

bool CheckpointStore::continueSaved() {
  readOnce();
  if (!saved_) return false;
  // The flags go back before the scene is asked for, so whatever load_ runs already sees the
  // restored values. saved_ stays, and the same checkpoint can be continued again.
  flags_ = saved_->flags;
  load_(saved_->scene);
  return true;
}

}  // namespace dh::engine
