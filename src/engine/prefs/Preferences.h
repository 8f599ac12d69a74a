// Stored integer preferences. The file store reads and writes through SafeFile: a crash or a
// second copy of the game never leaves half a file, a file it cannot read is set aside with a
// warning, and values it does not understand are written back as they were.
#pragma once

#include <map>
#include <string>

#include "core/Services.h"

namespace dh::engine {

class MemoryPreferences : public Preferences {
 public:
  int getInt(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void deleteAll() override;

 protected:
  std::map<std::string, int, std::less<>> values_;
};

class FilePreferences final : public MemoryPreferences {
 public:
  // Reads `path` if it exists. A broken file is moved aside (see SafeFile.h); the warning is
  // kept in `warning()` and printed to stderr.
  explicit FilePreferences(std::string path);
  void setInt(std::string_view key, int value) override;
  void deleteAll() override;
  const std::string& path() const { return path_; }
  const std::string& warning() const { return warning_; }

 private:
  void save();
  void warn(const std::string& text);
  std::string path_;
  std::string warning_;
  bool writable_ = true;
  bool saveWarned_ = false;
  // Keys whose values are not 32-bit integers ("1", 2.5, 4294967297), as the file wrote them:
  // they read as absent and are saved back unchanged.
  std::map<std::string, std::string, std::less<>> kept_;
};

// Reads a preferences file's text into `ints` (32-bit integer values) and `kept` (every other
// value, as the text the file holds). Throws std::runtime_error when the text is not a JSON
// object or nests deeper than the player's files may.
void parsePreferences(const std::string& text, std::map<std::string, int, std::less<>>& ints,
                      std::map<std::string, std::string, std::less<>>& kept);

// $XDG_CONFIG_HOME/drubos-hotel/<file>, or ~/.config/drubos-hotel/<file>.
std::string configPath(const std::string& file);

// $XDG_CACHE_HOME/drubos-hotel, or ~/.cache/drubos-hotel: work kept only to save making it
// again. Empty where such files would not outlive the run (the browser).
std::string cacheFolder();

}  // namespace dh::engine
