#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Url.h"
#include "engine/prefs/Preferences.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::FilePreferences;

fs::path tempFile(const char* name) {
  fs::path dir = fs::temp_directory_path() / ("dh-prefs-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::remove(dir / name);
  return dir / name;
}

TEST(Preferences, a_missing_key_reads_zero_and_values_survive_a_restart) {
  auto path = tempFile("a.json");
  {
    FilePreferences p(path.string());
    EXPECT_EQ(p.getInt("gdpr"), 0);
    p.setInt("gdpr", 1);
  }
  FilePreferences again(path.string());
  EXPECT_EQ(again.getInt("gdpr"), 1);
  EXPECT_FALSE(fs::exists(path.string() + ".tmp"))
      << "written through a temporary file, then renamed";
  again.deleteAll();
  EXPECT_EQ(FilePreferences(path.string()).getInt("gdpr"), 0);
}

TEST(Preferences, an_unreadable_file_is_set_aside_and_the_game_starts_with_none) {
  auto path = tempFile("b.json");
  std::ofstream(path) << "{ \"gdpr\": 1, ";  // cut off mid-write by an older build
  FilePreferences p(path.string());
  EXPECT_EQ(p.getInt("gdpr"), 0);
  EXPECT_FALSE(p.warning().empty());
  EXPECT_TRUE(fs::exists(path.string() + ".broken"));
  p.setInt("gdpr", 1);
  EXPECT_EQ(FilePreferences(path.string()).getInt("gdpr"), 1);
}

TEST(WebAddresses, only_plain_http_and_https_addresses_are_opened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://x.org/a b", false},
      {"https://x.org/$(id)", true},  // harmless: never given to a shell
      {"https://x.org/\"; rm", false},
      {"-https://x.org", false},
  };
  for (auto& c : cases) EXPECT_EQ(engine::isWebAddress(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace dh
