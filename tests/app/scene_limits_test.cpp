// What a scene file may not do to the game: numbers the physics world cannot hold, numbers too
// large to read, a bad file stopping the game from starting, prefabs multiplying without end,
// and names that lead out of the data folder. Each is a SceneError naming the file and the JSON
// path, and the scene that was running goes on. The files are in tests/data/bad.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Scenario.h"
#include "engine/scene/Limits.h"
#include "engine/scene/SceneLibrary.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::SceneError;
using engine::SceneLibrary;

const std::string kBad = DH_TEST_DATA "/bad";

struct BadScene {
  const char* scene;  // in tests/data/bad/scenes
  const char* error;  // a piece the message must hold, after the file's name
};

const BadScene kBadScenes[] = {
    // Outsize shapes corrupted the physics library's heap once a second collider was near.
    {"HugeSize", "/objects/0/components/0/size: expected finite numbers within ±100000"},
    {"HugeScaleTimesSize", "/objects/0/scale: expected finite numbers within ±100000"},
    {"HugeReach", "/objects/0/position: expected finite numbers within ±100000"},
    {"ScaledPastTheWorld", "/objects/0/children/0/components/0: the shape reaches outside"},
    {"PlacedPastTheWorld", "/objects/0/children/0/position: the object lies outside the world"},
    {"ReachingPastTheWorld", "/objects/0/components/0: the shape reaches outside"},
    {"HugeMover", "/objects/0/components/0/radius: expected finite numbers"},
    // Numbers beyond a double escaped the loader as the JSON library's own error.
    {"NumberOverflow", ":1:41: number overflow parsing '1e400'"},
    {"NumberOverflowInAField", "number overflow parsing '-1e400'"},
    // Settings that stopped the game from starting now only fail their own scene.
    {"SettingsArray", "/settings: expected an object"},
    {"SettingsNumber", "/settings: expected an object"},
    {"LaunchYes", "/settings/launch: unknown setting"},
    {"LaunchNull", "/settings/launch: unknown setting"},
    // Prefab names are names: never a path out of the data folder, nor into a folder.
    {"OutsidePrefab", "/objects/0/prefab: \"../../outside\" is not a name"},
    {"PrefabInAFolder", "/objects/0/prefab: \"sub/part\" is not a name"},
};

class BadScenes : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadScenes, are_refused_naming_the_file_and_path_and_the_running_scene_goes_on) {
  const BadScene& c = GetParam();
  test::TestGame g;
  g.useData(kBad);
  g.load("Good");
  try {
    g.load(c.scene);
    FAIL() << c.scene << ": no error";
  } catch (const SceneError& e) {
    std::string msg = e.what();
    std::string file = kBad + "/scenes/" + c.scene + ".json";
    EXPECT_EQ(msg.rfind(file, 0), 0u) << "names the file first: " << msg;
    EXPECT_NE(msg.find(c.error), std::string::npos) << "\n  got: " << msg;
  }
  EXPECT_NE(g.world().find("Floor"), nullptr) << "the running scene stays";
  g.frames(2);  // its physics still answers
}

INSTANTIATE_TEST_SUITE_P(Table, BadScenes, ::testing::ValuesIn(kBadScenes),
                         [](const auto& i) { return dh::test::caseName(i.param.scene); });

TEST(BadScenes, a_bad_scene_requested_mid_game_is_reported_and_the_game_goes_on) {
  for (const char* scene : {"NumberOverflow", "HugeSize"}) {
    test::TestGame g;
    g.useData(kBad);
    g.load("Good");
    g.game().loadScene(scene);
    g.frame();
    EXPECT_NE(g.game().loadError().find(scene), std::string::npos) << g.game().loadError();
    EXPECT_EQ(g.game().sceneName(), "Good");
    g.frames(2);
  }
}

// A data folder of its own, inside a folder that also holds files a name must not reach.
class Folder {
 public:
  Folder() {
    root = fs::temp_directory_path() /
           ("dh-limits-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root / "data" / "scenes");
    fs::create_directories(root / "data" / "prefabs");
  }
  ~Folder() { fs::remove_all(root); }
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  std::string data() const { return (root / "data").string(); }
  fs::path root;
  static inline int counter = 0;
};

const char* kScene = R"({"objects": [{"name": "Here"}]})";

TEST(GameFile, names_the_launch_scene_and_no_scene_file_is_read_to_find_it) {
  // The bad folder is full of scenes that cannot load, and a directory named like a scene.
  test::TestGame g;
  SceneLibrary lib(g.game().registry(), kBad);
  EXPECT_EQ(lib.launchScene(), "Good");
  auto names = lib.sceneNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Aaa"), 0) << "a directory is not a scene";
  EXPECT_FALSE(lib.has("Aaa"));
  EXPECT_THROW(lib.validate("Aaa"), SceneError);
}

TEST(GameFile, that_names_no_scene_is_refused_naming_the_file_and_path) {
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "no game file"},
      {"[1]", "game.json: /: expected a JSON object"},
      {"5", "game.json: /: expected a JSON object"},
      {R"({"launch": null})", "game.json: /launch: expected the name of a scene"},
      {R"({"launch": true})", "game.json: /launch: expected the name of a scene"},
      {R"({"launch": "Elsewhere"})", "game.json: /launch: no scene named \"Elsewhere\""},
      {R"({"launch": "../outside"})", "game.json: /launch: \"../outside\" is not a name"},
      {R"({"launch": "Here", "start": 1})", "game.json: /start: unknown key"},
      {R"({"launch": 1e400})", "game.json:1:12: number overflow"},
  };
  for (auto& [text, error] : cases) {
    Folder f;
    f.write("data/scenes/Here.json", kScene);
    if (text) f.write("data/game.json", text);
    test::TestGame g;
    SceneLibrary lib(g.game().registry(), f.data());
    try {
      lib.launchScene();
      ADD_FAILURE() << (text ? text : "no file") << ": no error";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(error), std::string::npos) << e.what();
    }
  }
}

TEST(SceneNames, are_names_inside_the_data_folder_for_the_loader_scripts_and_scenarios) {
  Folder f;
  f.write("data/scenes/JumpScare 1.json", kScene);
  f.write("outside.json", kScene);  // what "../outside" would read
  f.write("data/prefabs/../../part.json", R"({"root": {"name": "Part"}})");
  f.write("data/scenes/Absolute.json",
          R"({"objects": [{"prefab": ")" + (f.root / "part").string() + R"("}]})");
  test::TestGame g;
  g.useData(f.data());
  g.load("JumpScare 1");  // the story's names fit
  EXPECT_NE(g.world().find("Here"), nullptr);

  for (const char* name : {"../outside", "../../outside", "/tmp/outside", "", "a\\b", "Ä"})
    EXPECT_THROW(g.load(name), SceneError) << name;
  try {
    g.load("Absolute");
    ADD_FAILURE() << "an absolute prefab path was read";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("/objects/0/prefab: \""), std::string::npos) << e.what();
  }
  // A script's request goes through the same check.
  g.game().loadScene("../outside");
  g.frame();
  EXPECT_NE(g.game().loadError().find("is not a name"), std::string::npos) << g.game().loadError();
  EXPECT_NE(g.world().find("Here"), nullptr);

  test::TestGame s;
  s.useData(f.data());
  auto r = app::ScenarioRunner(s.game()).runText("load ../outside\n", "names.scn");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("names.scn:1: load ../outside: \"../outside\" is not a name"),
            std::string::npos)
      << r.message;
}

TEST(SceneNames, rule) {
  for (const char* ok : {"Logo", "JumpScare 1", "pause-screen", "settings_panel", "A9"})
    EXPECT_EQ(engine::nameProblem(ok), "") << ok;
  for (std::string bad : {"", "..", "a/b", "a.b", "tab\there", "x\n", "\xc3\x84"})
    EXPECT_NE(engine::nameProblem(bad), "") << bad;
  EXPECT_NE(engine::nameProblem(std::string("nul\0x", 5)), "");
  EXPECT_NE(engine::nameProblem(std::string(engine::kMaxNameLength + 1, 'a')), "");
}

TEST(PrefabExpansion, is_capped_while_it_runs_and_names_the_chain_that_passed_the_cap) {
  // 31 prefabs, each holding two copies of the next: 2^31 objects if nothing stops it.
  Folder f;
  const int kLevels = 31;
  for (int i = 0; i < kLevels; ++i) {
    std::string next = "p" + std::to_string(i + 1);
    std::string children = i + 1 < kLevels ? R"([{"prefab": ")" + next + R"(", "name": "A"},
        {"prefab": ")" + next + R"(", "name": "B"}])"
                                           : "[]";
    f.write("data/prefabs/p" + std::to_string(i) + ".json",
            R"({"root": {"name": "N", "components": [{"type": "Mesh"}], "children": )" + children +
                "}}");
  }
  f.write("data/scenes/Nest.json", R"({"objects": [{"prefab": "p0"}]})");
  test::TestGame g;
  g.useData(f.data());
  try {
    g.load("Nest");
    FAIL() << "no error";
  } catch (const SceneError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("the scene expands to more than 100000 objects"), std::string::npos) << msg;
    // Expansion goes depth first, so the cap is passed at the bottom of the nest.
    EXPECT_NE(msg.find("p29.json: /root/children/0: "), std::string::npos) << msg;
    EXPECT_NE(msg.find("(prefabs being expanded: p0 > p1 > p2 > "), std::string::npos) << msg;
    EXPECT_NE(msg.find(" > p28 > p29)"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace dh
