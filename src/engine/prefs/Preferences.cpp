/*
 * Keeps integer settings in memory and mirrors them to a JSON file. The constructor reads the file
 * once and splits its members between values_ and kept_; after that setInt and deleteAll change
 * memory first and then rewrite the whole file through save(). writable_, taken from the read,
 * decides whether save() touches the disk at all, and a failed write leaves the change in memory
 * standing.
 */
#include "engine/prefs/Preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/Printable.h"
#include "engine/prefs/Persist.h"
#include "engine/prefs/SafeFile.h"
#include "engine/prefs/StoredJson.h"

namespace dh::engine {

namespace fs = std::filesystem;

// A missing key reads as 0, so a caller cannot tell it from a stored 0.
int MemoryPreferences::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryPreferences::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
}

void MemoryPreferences::deleteAll() { values_.clear(); }

void parsePreferences(const std::string& text, std::map<std::string, int, std::less<>>& ints,
                      std::map<std::string, std::string, std::less<>>& kept) {
  const nlohmann::json j = parseStoredJson(text);
  if (!j.is_object()) throw std::runtime_error("is not a JSON object");
  // What the game does not read is kept as the file wrote it, so a save gives it back as it was.
  auto texts = memberTexts(text);
  for (auto& [k, v] : j.items()) {
    // Only a whole number that fits reads as a value; anything else (a string, 2.5, a number
    // past the 32-bit range) reads as absent rather than wrapped, and is kept for the save.
    std::optional<int> value;
    // The parser stores non-negative whole numbers as unsigned and negative ones as signed, so
    // each kind has its own bound check: 4294967297 is above 2147483647 and leaves value empty,
    // while -5 takes the second branch and fits.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        value = static_cast<int>(u);
    } else if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
        value = static_cast<int>(i);
    }
    if (value)
      ints[k] = *value;
    else
      kept[k] = texts.count(k) ? std::move(texts[k]) : v.dump();
  }
}

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
  StoredFile file = readStoredFile(path_, "preferences file");
  writable_ = file.writable;
  if (file.state == StoredFile::State::text) {
    try {
      parsePreferences(file.text, values_, kept_);
    } catch (const std::exception& e) {
      // Both maps are emptied, since a later save would otherwise carry members of the rejected
      // file into its replacement.
      values_.clear();
      kept_.clear();
      file = setStoredFileAside(path_, "preferences file", e.what());
      writable_ = file.writable;
    }
  }
  if (!file.warning.empty()) warn(file.warning);
}

void FilePreferences::warn(const std::string& text) {
  warning_ = text;
  std::fprintf(stderr, "warning: %s\n", printableText(text).c_str());
}

void FilePreferences::setInt(std::string_view key, int value) {
  MemoryPreferences::setInt(key, value);
  // The key holds an integer from now on, so the text it had in the file is dropped.
  if (auto it = kept_.find(key); it != kept_.end()) kept_.erase(it);
  save();
}

void FilePreferences::deleteAll() {
  MemoryPreferences::deleteAll();
  kept_.clear();
  save();
}

void FilePreferences::save() {
  if (!writable_) return;  // said once when the file was read
  std::map<std::string, std::string, std::less<>> members = kept_;
  // Integers go in after the kept texts, so they win where a key is in both.
  for (auto& [k, v] : values_) members[k] = std::to_string(v);
  std::string error;
  if (!writeStoredFile(path_, objectText(members), &error) && !saveWarned_) {
    saveWarned_ = true;  // one line, not one a frame
    warn("could not save preferences: " + error);
  }
}

std::string configPath(const std::string& file) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  // A variable that is set but empty counts as unset; without HOME as well, the path is relative
  // to the working directory.
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".config";
  }
  return (base / "drubos-hotel" / file).string();
}

std::string cacheFolder() {
  if (!cacheOutlivesRun()) return "";
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".cache";
  }
  return (base / "drubos-hotel").string();
}

}  // namespace dh::engine
