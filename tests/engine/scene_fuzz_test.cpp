// Damaged scene files: whatever a hand edit does to a good scene, loading it either works or
// stops with a SceneError; it never throws anything else, crashes or builds half a scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneLibrary.h"
#include "support/CaseName.h"
#include "support/TestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every value in the tree, by pointer, so a mutation can pick one at random.
void collect(json& j, std::vector<json*>& out) {
  out.push_back(&j);
  if (j.is_object() || j.is_array())
    for (auto& v : j) collect(v, out);
}

void mutate(json& root, std::mt19937& rng) {
  std::vector<json*> all;
  collect(root, all);
  json& target = *all[rng() % all.size()];
  static const json replacements[] = {nullptr,
                                      true,
                                      7,
                                      -1.5,
                                      "",
                                      "/",
                                      "Nowhere/At/All",
                                      ".",
                                      json::array(),
                                      json::object(),
                                      json::array({1, 2}),
                                      "Class.Operation",
                                      "box",
                                      json::array({"x", "y", "z"})};
  switch (rng() % 4) {
    case 0:  // a value of another type
      target = replacements[rng() % std::size(replacements)];
      break;
    case 1:  // a key removed
      if (target.is_object() && !target.empty()) {
        auto it = target.begin();
        std::advance(it, rng() % target.size());
        target.erase(it.key());
      }
      break;
    case 2:  // an element removed or duplicated
      if (target.is_array() && !target.empty()) {
        size_t i = rng() % target.size();
        if (rng() % 2)
          target.erase(i);
        else
          target.push_back(target[i]);
      }
      break;
    default:  // a key added
      if (target.is_object()) target["x" + std::to_string(rng() % 3)] = replacements[rng() % 5];
      break;
  }
}

// A fixed seed keeps the run repeatable; DH_FUZZ_ROUNDS asks for a longer hunt by hand.
const unsigned kSeed = 20261222;
const int kRounds = std::getenv("DH_FUZZ_ROUNDS") ? std::atoi(std::getenv("DH_FUZZ_ROUNDS")) : 40;

// The file damaged each time: the first night itself, or a prefab it is built from.
class DamagedSceneFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedSceneFiles, load_or_fail_with_a_scene_error_and_never_crash) {
  const fs::path data = fs::path(DH_TEST_DATA) / "../../data";
  const fs::path victim = GetParam();
  fs::path tmp = fs::temp_directory_path() /
                 ("dh-fuzz-" + std::to_string(::getpid()) + "-" + victim.stem().string());
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  fs::copy(data / "prefabs", tmp / "prefabs", fs::copy_options::recursive);
  fs::copy(data / "scenes", tmp / "scenes", fs::copy_options::recursive);
  std::ifstream in(data / victim);
  const json original = json::parse(in);

  std::mt19937 rng(kSeed);
  int loaded = 0, refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    json damaged = original;
    for (int m = 0, n = 1 + static_cast<int>(rng() % 3); m < n; ++m) mutate(damaged, rng);
    std::ofstream(tmp / victim) << damaged.dump(1);
    test::TestGame g;
    g.useData(tmp.string());
    try {
      g.load("FirstNight");
      g.frames(2);
      ++loaded;
    } catch (const engine::SceneError&) {
      ++refused;
    } catch (const std::exception& e) {
      ADD_FAILURE() << victim << " round " << round << ": " << e.what();
    }
  }
  fs::remove_all(tmp);
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSceneFiles,
                         ::testing::Values("scenes/FirstNight.json", "prefabs/hotel.json",
                                           "prefabs/door.json", "prefabs/hud.json",
                                           "prefabs/pause-screen.json"),
                         [](const auto& i) { return dh::test::caseName(i.param); });

}  // namespace
}  // namespace dh
