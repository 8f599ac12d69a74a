/*
 * Checks the JSON file behind the player's preferences with real files on disk: what a read
 * returns for missing, odd or damaged content, and what a later write leaves behind. A typical
 * test writes raw text to a path, opens FilePreferences on it, sets a value, then looks at the
 * result through a second instance or as plain bytes. The warning text tells files set aside from
 * those left alone or impossible to move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/prefs/Preferences.h"
#include "engine/prefs/SafeFile.h"

#include <nlohmann/json.hpp>

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::FilePreferences;

// The process id in the folder name keeps simultaneous runs apart. Only the named file is cleared,
// so each test uses names of its own.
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
  // This instance is still alive when the next line reads the file, so deleteAll has to reach the
  // disk at once, not on destruction.
  again.deleteAll();
  EXPECT_EQ(FilePreferences(path.string()).getInt("gdpr"), 0);
}

TEST(Preferences, an_unreadable_file_is_set_aside_and_the_game_starts_with_none) {
  auto path = tempFile("b.json");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before FilePreferences opens the file.
  std::ofstream(path) << "{ \"gdpr\": 1, ";  // cut off mid-write by an older build
  FilePreferences p(path.string());
  EXPECT_EQ(p.getInt("gdpr"), 0);
  EXPECT_FALSE(p.warning().empty());
  EXPECT_TRUE(fs::exists(path.string() + ".broken"));
  p.setInt("gdpr", 1);
  EXPECT_EQ(FilePreferences(path.string()).getInt("gdpr"), 1);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only a whole number inside the 32-bit range is a stored value; anything else reads as
// absent (the consent screen shows again) instead of wrapping round to 1.
TEST(Preferences, a_value_that_is_not_a_32_bit_integer_reads_as_absent) {
  // 4294967297 is 2^32 + 1 and -4294967295 is -2^32 + 1, so cutting either to 32 bits would give
  // 1. 2147483648 is one past the largest int.
  struct Case {
    const char* stored;
    int reads;
  } cases[] = {
      {"1", 1},
      {"4294967297", 0},
      {"-4294967295", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483648},
      {"2147483648", 0},
      {"1.0", 0},
      {"2.5", 0},
      {"\"1\"", 0},
      {"true", 0},
      {"1e300", 0},
      {"[1]", 0},
  };
  auto path = tempFile("range.json");
  for (auto& c : cases) {
    std::ofstream(path) << "{\"gdpr\": " << c.stored << "}";
    FilePreferences p(path.string());
    EXPECT_EQ(p.getInt("gdpr"), c.reads) << c.stored;
    EXPECT_TRUE(p.warning().empty()) << c.stored;
  }
}

TEST(Preferences, values_of_an_unexpected_type_are_saved_back_as_they_were) {
  auto path = tempFile("kept.json");
  std::ofstream(path) << R"({"gdpr": "1", "scale": 2.5, "big": 4294967297, "list": [1, "a"],
                             "n": 3})";
  {
    FilePreferences p(path.string());
    p.setInt("n", 4);
  }
  const auto j = nlohmann::json::parse(slurp(path));
  EXPECT_EQ(j, nlohmann::json::parse(R"({"gdpr": "1", "scale": 2.5, "big": 4294967297,
                                         "list": [1, "a"], "n": 4})"));
  FilePreferences again(path.string());
  again.setInt("gdpr", 1);  // a value the game sets replaces the kept one
  EXPECT_EQ(FilePreferences(path.string()).getInt("gdpr"), 1);
}

// What the game does not read goes back byte for byte: numbers keep their spelling, strings
// their escapes, and a nested value its layout, so a save never grows what it kept.
TEST(Preferences, kept_values_are_written_back_as_the_file_wrote_them) {
  auto path = tempFile("verbatim.json");
  // Quotes, brackets and braces inside strings would mislead a scan that ignores string bounds,
  // and a spelling such as 1E5 or a 23-digit integer would be lost if the value were parsed and
  // printed again.
  const std::string kept[] = {
      R"("a \"quoted\" [bracket], {brace}")", "1E5",  "12345678901234567890123",
      "[[0,0],  [0, {\"k\": \"]\"}]]",        "-0.0", R"("\u00e9")"};
  std::string text = "{";
  for (size_t i = 0; i < std::size(kept); ++i)
    text += "\"k" + std::to_string(i) + "\" :\n " + kept[i] + " ,";
  text += "\"k0\": " + kept[0] + "}";  // a key given twice keeps its last value
  // A byte-order mark, which the reader skips, does not hide the members from the save.
  std::ofstream(path) << "\xEF\xBB\xBF" + text;
  {
    FilePreferences p(path.string());
    p.setInt("gdpr", 1);
  }
  const std::string saved = slurp(path);
  // The file had a line break after the colon and the save is expected to have one space, so only
  // the value itself is kept verbatim.
  for (auto& k : kept) EXPECT_NE(saved.find(": " + k), std::string::npos) << k << "\n" << saved;
  // The new member "gdpr": 1 takes nine characters; the rest of the 16 allows for separators.
  EXPECT_LE(saved.size(), text.size() + 16) << saved;
  const FilePreferences again(path.string());
  EXPECT_EQ(again.getInt("gdpr"), 1);
  EXPECT_TRUE(again.warning().empty()) << again.warning();
}

TEST(Preferences, each_broken_file_is_set_aside_under_its_own_name) {
  auto path = tempFile("twice.json");
  for (const char* text : {"{ first", "{ second", "{ third"}) {
    std::ofstream(path) << text;
    FilePreferences p(path.string());
    p.setInt("gdpr", 1);
  }
  EXPECT_EQ(slurp(path.string() + ".broken"), "{ first");
  EXPECT_EQ(slurp(path.string() + ".broken.2"), "{ second");
  EXPECT_EQ(slurp(path.string() + ".broken.3"), "{ third");
}

TEST(Preferences, a_file_over_a_megabyte_is_set_aside_unread) {
  auto path = tempFile("huge.json");
  // The JSON is well formed and only 11 bytes over the limit, so size alone can be the reason for
  // setting it aside.
  const std::string text = "{\"gdpr\": 1" + std::string(engine::kStoredFileLimit, ' ') + "}";
  std::ofstream(path) << text;
  FilePreferences p(path.string());
  EXPECT_EQ(p.getInt("gdpr"), 0);
  EXPECT_NE(p.warning().find("larger than"), std::string::npos) << p.warning();
  EXPECT_EQ(slurp(path.string() + ".broken"), text);
}

// Something other than a file at the path is the player's: it is neither renamed nor replaced.
TEST(Preferences, a_folder_or_a_dangling_link_at_the_path_is_left_alone) {
  auto folder = tempFile("folder.json");
  fs::create_directories(folder / "inside");
  auto link = tempFile("link.json");
  // fs::exists follows links and says false for this one, so a plain existence test would take the
  // path for free, and a write through the link would create nowhere.json.
  fs::create_symlink(link.parent_path() / "nowhere.json", link);
  for (const fs::path& path : {folder, link}) {
    FilePreferences p(path.string());
    EXPECT_NE(p.warning().find("left alone"), std::string::npos) << p.warning();
    p.setInt("gdpr", 1);
    EXPECT_FALSE(fs::exists(path.string() + ".broken")) << path;
  }
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(link.parent_path() / "nowhere.json"));
}

TEST(Preferences, a_broken_file_that_cannot_be_moved_is_said_so_and_kept) {
  auto dir = fs::temp_directory_path() / ("dh-prefs-ro-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto path = dir / "p.json";
  std::ofstream(path) << "{ broken";
  // A rename needs write permission on the folder, not on the file. The file itself stays
  // writable, so the setInt below could still overwrite it in place; the last check holds that it
  // does not.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(dir / "probe")) {  // the super-user writes anyway
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    GTEST_SKIP() << "this user can write into a read-only folder";
  }
  {
    FilePreferences p(path.string());
    EXPECT_NE(p.warning().find("could not be moved"), std::string::npos) << p.warning();
    EXPECT_EQ(p.warning().find("set aside as"), std::string::npos) << p.warning();
    p.setInt("gdpr", 1);
  }
  // Deleting the folder's content needs write permission on it again.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(slurp(path), "{ broken");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace dh
