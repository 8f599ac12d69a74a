// Stored integer preferences. The file store writes JSON through a temporary file and a rename
// so a crash never leaves half a file; a file it cannot read is set aside with a warning.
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
  // Reads `path` if it exists. A broken file is renamed to `path.broken` and a warning goes to
  // `warning` (stderr when empty).
  explicit FilePreferences(std::string path);
  void setInt(std::string_view key, int value) override;
  void deleteAll() override;
  const std::string& path() const { return path_; }
  const std::string& warning() const { return warning_; }

 private:
  void save();
  std::string path_;
  std::string warning_;
};

// $XDG_CONFIG_HOME/drubos-hotel/<file>, or ~/.config/drubos-hotel/<file>.
std::string configPath(const std::string& file);

}  // namespace dh::engine
