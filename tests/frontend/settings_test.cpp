// The front end's own settings file: kept whole, read back as written, and never the reason
// the game will not start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "frontend/ui/FrontendSettings.h"

namespace dh::frontend {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("dh-frontend-settings-" + std::to_string(::getpid()));
  std::string path = (dir / "sub" / "frontend.json").string();
  std::string warning;

  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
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
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, &error)) << error;  // the folder is made on the way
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
  expected.musicVolume = 0.1f;
  EXPECT_EQ(loadSettings(path, &warning), expected);
  EXPECT_TRUE(warning.empty());
}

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
  s.vsync = false;
  std::string error;
  ASSERT_TRUE(saveSettings(path, s, &error)) << error;
  std::ifstream in(path);
  const auto j = nlohmann::json::parse(in);
  EXPECT_EQ(j.at("somethingNew"), nlohmann::json::parse("[1, 2]"));
  EXPECT_EQ(j.at("vsync"), false);
}

TEST_F(SettingsFile, a_second_broken_file_does_not_replace_the_first_set_aside) {
  write("{ first");
  loadSettings(path, &warning);
  write("{ second");
  loadSettings(path, &warning);
  EXPECT_NE(warning.find(path + ".broken.2"), std::string::npos) << warning;
  std::ifstream first(path + ".broken"), second(path + ".broken.2");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "{ first");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "{ second");
}

TEST_F(SettingsFile, a_folder_at_the_path_is_left_alone_and_not_saved_over) {
  fs::create_directories(fs::path(path) / "kept");
  EXPECT_EQ(loadSettings(path, &warning), FrontendSettings{});
  EXPECT_NE(warning.find("left alone"), std::string::npos) << warning;
  std::string error;
  EXPECT_FALSE(saveSettings(path, FrontendSettings{}, &error));
  EXPECT_TRUE(fs::is_directory(fs::path(path) / "kept"));
}

class UnreadableSettings : public SettingsFile,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableSettings, are_set_aside_with_a_warning_and_the_defaults_used) {
  write(GetParam());
  EXPECT_EQ(loadSettings(path, &warning), FrontendSettings{});
  EXPECT_NE(warning.find("frontend.json"), std::string::npos) << warning;
  EXPECT_FALSE(fs::exists(path));
  ASSERT_TRUE(fs::exists(path + ".broken"));
  std::ifstream kept(path + ".broken");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableSettings,
                         ::testing::Values("{\"masterVolume\": 0.5", "[1, 2, 3]", "",
                                           R"({"invertLook": "yes"})",
                                           R"({"masterVolume": "loud"})"));

}  // namespace
}  // namespace dh::frontend
