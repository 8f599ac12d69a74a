// The front end's own settings file: kept whole, read back as written, and never the reason
// the game will not start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "frontend/ui/FrontendSettings.h"

namespace dh::frontend {
namespace {

namespace fs = std::filesystem;

// Runs loadSettings and saveSettings against real files in a temporary folder, checking both the
// values that come back and what is left on disk. Tests put raw JSON at the path with write(),
// load it, and in some cases save it again and parse the result afresh. What is wrong decides the
// outcome: a missing key or a bad binding keeps its default, a number out of range is clamped, and
// a file that cannot be used is moved to a .broken name. BindingsInFile and UnreadableSettings run
// tables over the same fixture; the last test needs no file.
class SettingsFile : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side out of each other's folder; tests
  // within one process share it.
  fs::path dir = fs::temp_directory_path() / ("dh-frontend-settings-" + std::to_string(::getpid()));
  // After SetUp neither dir nor sub exists, so a test that saves without calling write() first
  // makes the save create both.
  std::string path = (dir / "sub" / "frontend.json").string();
  std::string warning;

  // Clearing before as well as after covers a folder left by a run that died before TearDown.
  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the test goes on to load it.
    std::ofstream(path) << text;
  }
};

TEST_F(SettingsFile, a_saved_file_reads_back_the_same_and_leaves_no_temporary) {
  FrontendSettings s;
  s.masterVolume = 0.25f;
  s.musicVolume = 0.5f;
  s.effectsVolume = 0.75f;
  s.fieldOfView = 85;
  s.renderScale = 0.75f;
  s.invertLook = true;
  s.subtitleScale = 1.5f;
  s.subtitleBox = false;
  s.fullscreen = true;
  s.vsync = false;
  s.brightness = 0.75f;
  s.lookSensitivity = 1.75f;
  s.brightnessChosen = true;
  s.motionBlur = false;
  s.ambientOcclusion = false;
  s.lowQuality = true;
  s.reduceFlashing = true;
  s.pressToHold = true;
  s.cameraSway = false;
  s.vignette = false;
  s.readMenusAloud = true;
  s.flashWarningSeen = true;
  // W belongs to Forward, and taking a held key swaps the two (see a_swap_written_out below), so
  // the file has to carry both changes, not just the one named here.
  s.bindings.bindKey(Action::Interact, PhysicalKey::W);
  s.bindings.bindKey(Action::Sprint, PhysicalKey::RightAlt);
  s.bindings.bindButton(Action::Next, PadButton::RightTrigger);
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, &error)) << error;  // the folder is made on the way
  // A field left at its default would compare equal even if the save forgot it, so a new setting
  // needs a line above giving it another value.
  EXPECT_EQ(loadSettings(path, &warning), s);
  EXPECT_TRUE(warning.empty());
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsFile, no_file_gives_the_defaults_quietly) {
  EXPECT_EQ(loadSettings(path, &warning), FrontendSettings{});
  EXPECT_TRUE(warning.empty());
}

TEST_F(SettingsFile, missing_keys_keep_their_defaults_and_unknown_ones_are_ignored) {
  write(R"({"musicVolume": 0.1, "somethingNew": [1, 2]})");
  FrontendSettings expected;
  // 0.1 has no exact binary form; the comparison relies on the loaded number ending up as the same
  // nearest float as this literal.
  expected.musicVolume = 0.1f;
  EXPECT_EQ(loadSettings(path, &warning), expected);
  EXPECT_TRUE(warning.empty());
}

// A number of the right type but the wrong size is corrected on its own: 7 becomes 1, -1 becomes
// 0. A value of the wrong type costs the whole file instead, as kUnreadable shows.
TEST_F(SettingsFile, values_out_of_range_are_brought_into_it) {
  write(R"({"masterVolume": 7, "effectsVolume": -1, "fieldOfView": 400, "subtitleScale": 0,
           "renderScale": 0.1})");
  const FrontendSettings s = loadSettings(path, &warning);
  EXPECT_FLOAT_EQ(s.masterVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.0f);
  EXPECT_FLOAT_EQ(s.fieldOfView, kMaxFieldOfView);
  EXPECT_FLOAT_EQ(s.subtitleScale, kMinSubtitleScale);
  EXPECT_FLOAT_EQ(s.renderScale, kMinRenderScale);
}

TEST_F(SettingsFile, a_save_keeps_the_keys_it_does_not_know) {
  write(R"({"musicVolume": 0.1, "somethingNew": [1, 2], "vsync": true})");
  FrontendSettings s = loadSettings(path, &warning);
  // The file says true, so the check below also proves that a known key is replaced while the
  // unknown one beside it survives.
  s.vsync = false;
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, &error)) << error;
  std::ifstream in(path);
  // Parsed directly, because FrontendSettings has no member through which a test could look at
  // somethingNew.
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j.at("somethingNew"), nlohmann::json::parse("[1, 2]"));
  EXPECT_EQ(j.at("vsync"), false);
}

// A value deep within the limit would grow many times over if it were indented anew on every
// save; it goes back as it was written, so the file grows by the game's own keys at most.
TEST_F(SettingsFile, a_save_writes_back_what_it_does_not_know_as_it_was) {
  // Sixty lists inside the outer object make 61 levels, just within the limit of 64, so the file
  // is accepted and not set aside.
  const std::string deep = std::string(60, '[') + "0,0,0,0,0,0,0,0,0,0" + std::string(60, ']');
  write(R"({"somethingNew": )" + deep + "}");
  std::string error;
  // Each round loads what the previous one saved, so any growth per save would add up and show.
  for (int save = 0; save < 3; ++save)
    ASSERT_TRUE(saveSettings(path, loadSettings(path, &warning), &error)) << error;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The search is for the exact text: a single space or line break added between the brackets
  // would make it fail.
  EXPECT_NE(text.str().find(deep), std::string::npos) << text.str();
  // The value is 139 characters long, so the file must stay under 2139. Indented at two spaces a
  // level, the ten zeros alone would add over 1200.
  EXPECT_LT(text.str().size(), deep.size() + 2000) << "the game's own keys and no more";
}

TEST_F(SettingsFile, a_file_nested_past_the_limit_is_set_aside_with_one_warning) {
  // Sixty-five lists plus the outer object are 66 levels, two past the limit.
  write(R"({"masterVolume": 0.5, "later": )" + std::string(65, '[') + std::string(65, ']') + "}");
  const FrontendSettings s = loadSettings(path, &warning);
  // The volume in the file is well formed, yet it is not rescued: a file over the limit is given
  // up as a whole.
  EXPECT_EQ(s.masterVolume, FrontendSettings{}.masterVolume);
  EXPECT_NE(warning.find("nested deeper than 64 levels"), std::string::npos) << warning;
  EXPECT_TRUE(fs::exists(path + ".broken"));
}

TEST_F(SettingsFile, a_second_broken_file_does_not_replace_the_first_set_aside) {
  write("{ first");
  loadSettings(path, &warning);
  // The first load moved the file away, so this creates a new one at the same path, and its rescue
  // finds the .broken name already taken.
  write("{ second");
  loadSettings(path, &warning);
  EXPECT_NE(warning.find(path + ".broken.2"), std::string::npos) << warning;
  std::ifstream first(path + ".broken"), second(path + ".broken.2");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{ first");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "{ second");
}

TEST_F(SettingsFile, a_folder_at_the_path_is_left_alone_and_not_saved_over) {
  // The inner folder is there to show that neither the load nor the refused save clears out what
  // the directory holds.
  fs::create_directories(fs::path(path) / "kept");
  EXPECT_EQ(loadSettings(path, &warning), FrontendSettings{});
  EXPECT_NE(warning.find("left alone"), std::string::npos) << warning;
  std::string error;
  EXPECT_FALSE(saveSettings(path, FrontendSettings{}, &error));
  EXPECT_TRUE(fs::is_directory(fs::path(path) / "kept"));
}

TEST_F(SettingsFile, bindings_are_kept_by_name_beside_what_a_later_version_added) {
  // Two unknown names at different depths: an action inside a known device, and a whole device.
  // The save has to merge at both levels.
  write(R"({"bindings": {"keyboard": {"crouch": "C"}, "touch": {}}})");
  FrontendSettings s = loadSettings(path, &warning);
  s.bindings.bindKey(Action::Sprint, PhysicalKey::LeftCtrl);
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, &error)) << error;
  std::ifstream in(path);
  const auto j = nlohmann::json::parse(in).at("bindings");
  EXPECT_EQ(j.at("keyboard").at("sprint"), "Left Ctrl");
  // Neither the file nor this test set Interact, so the save writes the full table of bindings,
  // defaults included.
  EXPECT_EQ(j.at("keyboard").at("interact"), "E");
  EXPECT_EQ(j.at("gamepad").at("interact"), "X");
  EXPECT_EQ(j.at("keyboard").at("crouch"), "C");
  EXPECT_TRUE(j.contains("touch"));
  EXPECT_FALSE(j.at("keyboard").contains("pause")) << "Escape is no choice of the player's";
}

struct BindingsFileCase {
  const char* name;
  // Only the value of the "bindings" key, spliced into a larger object by the test; it must be
  // valid JSON itself or the whole file would be set aside.
  const char* text;
  Bindings expect;
};

// Starts from the default bindings and applies one key and, unless b is left at Action::Count, one
// button. Going through bindKey means a displaced action's new key is part of the expected result
// too.
Bindings with(Action a, PhysicalKey k, Action b = Action::Count,
              PadButton button = PadButton::Other) {
  Bindings out;
  out.bindKey(a, k);
  if (b != Action::Count) out.bindButton(b, button);
  return out;
}

// The fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BindingsInFile : public SettingsFile,
                       public ::testing::WithParamInterface<BindingsFileCase> {};

TEST_P(BindingsInFile, keep_the_default_for_whatever_is_wrong_and_the_file_in_place) {
  const BindingsFileCase& c = GetParam();
  write(std::string(R"({"musicVolume": 0.5, "bindings": )") + c.text + "}");
  const FrontendSettings s = loadSettings(path, &warning);
  EXPECT_EQ(s.bindings, c.expect);
  EXPECT_FLOAT_EQ(s.musicVolume, 0.5f) << "the rest of the file still counts";
  EXPECT_TRUE(warning.empty()) << warning;
  EXPECT_TRUE(fs::exists(path));
}

// An empty expectation means the defaults. Where two actions claim E, Interact, which has it by
// default, keeps it and Forward's entry is dropped. In the written-out swap both entries count,
// which equals binding Forward to E and letting Interact receive W. The lower-case "f" is read as
// the F key.
const BindingsFileCase kBindingFiles[] = {
    {"not_a_table", "5", {}},
    {"devices_not_tables", R"({"keyboard": "WASD", "gamepad": null})", {}},
    {"names_nobody_gave", R"({"keyboard": {"interact": "Banana", "jump": "J"}})", {}},
    {"names_that_are_not_text", R"({"keyboard": {"interact": 8, "sprint": ["F"]}})", {}},
    {"escape_taken_from_the_pause", R"({"keyboard": {"interact": "Escape"}})", {}},
    {"start_or_b_taken", R"({"gamepad": {"interact": "Start", "next": "B"}})", {}},
    {"the_pause_moved", R"({"keyboard": {"pause": "P"}, "gamepad": {"pause": "A"}})", {}},
    {"one_good_entry_among_bad", R"({"keyboard": {"interact": "f", "forward": "?"}})",
     with(Action::Interact, PhysicalKey::F)},
    {"a_key_for_two_actions", R"({"keyboard": {"forward": "E", "interact": "E"}})",
     with(Action::Interact, PhysicalKey::E)},
    {"a_swap_written_out", R"({"keyboard": {"forward": "E", "interact": "W"}})",
     with(Action::Forward, PhysicalKey::E)},
    {"both_devices", R"({"keyboard": {"sprint": "Tab"}, "gamepad": {"sprint": "RS"}})",
     with(Action::Sprint, PhysicalKey::Tab, Action::Sprint, PadButton::RightStick)},
};
INSTANTIATE_TEST_SUITE_P(Cases, BindingsInFile, ::testing::ValuesIn(kBindingFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Each file's text, named by what is wrong with it.
struct UnreadableCase {
  const char* name;
  const char* text;
};
// The last two are valid JSON with one value of the wrong type, and that is enough to reject the
// file.
const UnreadableCase kUnreadable[] = {
    {"cut_short", "{\"masterVolume\": 0.5"},
    {"a_list", "[1, 2, 3]"},
    {"empty", ""},
    {"a_switch_in_words", R"({"invertLook": "yes"})"},
    {"a_volume_in_words", R"({"masterVolume": "loud"})"},
};

class UnreadableSettings : public SettingsFile,
                           public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettings, are_set_aside_with_a_warning_and_the_defaults_used) {
  write(GetParam().text);
  EXPECT_EQ(loadSettings(path, &warning), FrontendSettings{});
  EXPECT_NE(warning.find("frontend.json"), std::string::npos) << warning;
  // The file is moved, not copied, so the next load finds nothing at the path and starts quietly
  // from the defaults.
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(path + ".broken"));
  std::ifstream kept(path + ".broken");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSettings, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
// The brightness screen's symbol: gone at the lowest setting, barely there by default, plain
// at the highest, and lighter with every step up (on an 8-bit screen, 255 to 1).
TEST(BrightnessSymbol, vanishes_at_the_lowest_setting_and_is_plain_at_the_highest) {
  // Below half a step of 255, the level rounds to 0 on an 8-bit screen.
  EXPECT_LT(brightnessSymbolLevel(kMinBrightness) * 255, 0.5f);
  EXPECT_LT(brightnessSymbolLevel(kMinBrightness - 3) * 255, 0.5f) << "below the range: the least";
  const float byDefault = brightnessSymbolLevel(FrontendSettings{}.brightness) * 255;
  EXPECT_GT(byDefault, 3.0f);
  EXPECT_LT(byDefault, 12.0f);
  EXPECT_GT(brightnessSymbolLevel(kMaxBrightness) * 255, 30.0f);
  // Below any level from 0 up, so the first pass succeeds; after that two equal neighbours fail as
  // well as a drop.
  float last = -1;
  for (float b = kMinBrightness; b <= kMaxBrightness; b += 0.25f) {
    EXPECT_GT(brightnessSymbolLevel(b), last) << b;
    last = brightnessSymbolLevel(b);
  }
}

}  // namespace dh::frontend
