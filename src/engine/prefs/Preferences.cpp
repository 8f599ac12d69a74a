#include "engine/prefs/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace dh::engine {

namespace fs = std::filesystem;

int MemoryPreferences::getInt(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

void MemoryPreferences::setInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
}

void MemoryPreferences::deleteAll() { values_.clear(); }

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  try {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    nlohmann::json j = nlohmann::json::parse(in);
    if (!j.is_object()) throw std::runtime_error("is not a JSON object");
    for (auto& [k, v] : j.items())
      if (v.is_number_integer()) values_[k] = v.get<int>();
  } catch (const std::exception& e) {
    values_.clear();
    std::string aside = path_ + ".broken";
    fs::rename(path_, aside, ec);
    warning_ = "preferences file " + path_ + " could not be read (" + e.what() +
               "); set aside as " + aside + ", starting with none";
    std::fprintf(stderr, "warning: %s\n", warning_.c_str());
  }
}

void FilePreferences::setInt(std::string_view key, int value) {
  MemoryPreferences::setInt(key, value);
  save();
}

void FilePreferences::deleteAll() {
  MemoryPreferences::deleteAll();
  save();
}

void FilePreferences::save() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::error_code ec;
  fs::path target(path_);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string tmp = path_ + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    out.flush();
    if (!out) {
      std::fprintf(stderr, "warning: could not write preferences to %s\n", tmp.c_str());
      return;
    }
  }
  fs::rename(tmp, target, ec);
  if (ec)
    std::fprintf(stderr, "warning: could not replace %s: %s\n", path_.c_str(),
                 ec.message().c_str());
}

std::string configPath(const std::string& file) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  fs::path base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".config";
  }
  return (base / "drubos-hotel" / file).string();
}

}  // namespace dh::engine
