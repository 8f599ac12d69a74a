// Every line of every night has its voice: each line the story shows in the scenarios (every
// night, its reminders and its branches) has a clip from the build, and each clip sounds and
// lasts about as long as a reader takes over the line.
#include <gtest/gtest.h>

#ifdef DH_VOICES_DIR

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/Scenario.h"
#include "frontend/audio/VoiceClips.h"
#include "frontend/audio/VoiceLibrary.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// Words a reader reads: runs of letters and digits; a speaker's prefix is not read aloud.
int readWords(std::string text) {
  for (const char* prefix : {"Drubo: ", "Player: "})
    if (text.rfind(prefix, 0) == 0) text = text.substr(std::string(prefix).size());
  int n = 0;
  bool in = false;
  for (unsigned char c : text) {
    const bool part = std::isalnum(c) || c == '\'' || c >= 0x80;
    if (part && !in) ++n;
    in = part;
  }
  return n;
}

// The menus' words (the menus read aloud), which are single words and names, not lines.
std::set<std::string> menuTexts() {
  std::set<std::string> out;
#ifdef DH_MENU_TEXTS
  std::ifstream in(DH_MENU_TEXTS);
  std::string row;
  while (std::getline(in, row)) out.insert(row.substr(row.find('\t') + 1));
#endif
  return out;
}

std::vector<std::string> manifestTexts() {
  std::ifstream in(fs::path(DH_VOICES_DIR) / frontend::kVoiceManifest);
  std::vector<std::string> texts;
  std::string row;
  while (std::getline(in, row)) texts.push_back(row.substr(row.rfind('\t') + 1));
  return texts;
}

TEST(VoiceClips, every_line_the_scenarios_show_has_its_voice) {
  frontend::VoiceLibrary voices(DH_VOICES_DIR);
  ASSERT_TRUE(voices.available()) << voices.warning();
  std::set<std::string> shown;
  for (const auto& e : fs::directory_iterator(DH_SCENARIOS)) {
    if (e.path().extension() != ".scn") continue;
    test::TestGame t;
    t.useData(DH_DATA_DIR);
    app::ScenarioRunner runner(t.game());
    const app::ScenarioResult r = runner.runFile(e.path().string());
    ASSERT_TRUE(r.ok) << e.path() << ": " << r.message;
    for (const auto& ev : t.game().trace().events())
      if (ev.event == "voice" && *ev.field("call") == "start") shown.insert(*ev.field("text"));
  }
  ASSERT_GT(shown.size(), 30u) << "the scenarios play every night's talks";
  for (const std::string& line : shown)
    EXPECT_GT(voices.seconds(line), 0.0) << "no voice for \"" << line << "\"";
}

TEST(VoiceClips, each_clip_sounds_and_lasts_about_its_reading_time) {
  frontend::VoiceLibrary voices(DH_VOICES_DIR);
  const auto texts = manifestTexts();
  const auto menu = menuTexts();
  ASSERT_FALSE(texts.empty());
  double bytes = 0;
  for (const std::string& text : texts) {
    const frontend::SoundClip* clip = voices.find(text);
    ASSERT_NE(clip, nullptr) << text;
    double sum = 0;
    for (int16_t s : clip->samples) sum += double(s) * s;
    const double rms = std::sqrt(sum / double(clip->samples.size())) / 32768.0;
    EXPECT_GT(rms, 0.02) << "silent: " << text;
    if (menu.count(text)) {
      // A menu's word or name is said quickly, so the focus can move on.
      EXPECT_GE(clip->seconds(), 0.1) << text;
      EXPECT_LE(clip->seconds(), 1.6) << text;
    } else {
      const double reading = readWords(text) / 150.0 * 60.0;  // 150 words a minute
      EXPECT_GE(clip->seconds(), 0.3 * reading) << text;
      EXPECT_LE(clip->seconds(), 2.0 * reading) << text;
    }
    EXPECT_NEAR(clip->seconds(), voices.seconds(text), 0.01) << "the list says the clip's length";
    bytes += double(fs::file_size(fs::path(DH_VOICES_DIR) / frontend::voiceClipFile(text)));
  }
  EXPECT_LT(bytes, 10e6) << "the voices together stay under 10 MB";
}

// Every word the menus read aloud has its voice: the options' rows, the scenes' buttons, the
// words of every value.
TEST(VoiceClips, every_word_the_menus_say_has_its_voice) {
  frontend::VoiceLibrary voices(DH_VOICES_DIR);
  const auto menu = menuTexts();
  ASSERT_GT(menu.size(), 100u);
  for (const std::string& text : menu) EXPECT_GT(voices.seconds(text), 0.0) << text;
  for (const char* label : {"Reduce flashing", "Read menus aloud", "Resume", "Main menu", "Accept"})
    EXPECT_TRUE(menu.count(label)) << label;
}

TEST(VoiceClips, a_game_without_the_clips_speaks_nothing_and_says_so) {
  frontend::VoiceLibrary none(fs::path(DH_VOICES_DIR) / "not-here");
  EXPECT_FALSE(none.available());
  EXPECT_NE(none.warning().find("not spoken"), std::string::npos) << none.warning();
  EXPECT_EQ(none.find("Is everything OK?"), nullptr);
}

}  // namespace
}  // namespace dh

#endif
