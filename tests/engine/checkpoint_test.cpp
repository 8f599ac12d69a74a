/*
 * Exercises the checkpoint store through real files: one store saves a night with its flags, and a
 * second store on the same path stands in for a later run of the game. The helpers give each case
 * its own folder and turn a whole set of flags into one comparable string. Loads are recorded
 * instead of performed, so a test can see whether continuing asked for a scene. The parameterized
 * half damages a good checkpoint in one way per case and expects the same outcome each time:
 * nothing restored, the bad text kept beside, and the next save working.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/prefs/Checkpoint.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::CheckpointStore;
using nlohmann::json;

// The process id keeps test processes running at the same time apart, and removing the folder
// first gives each call an empty one. Calling it again with the same name therefore wipes what the
// earlier call left there.
fs::path tempFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("dh-checkpoint-" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Binary mode keeps the bytes as written, so a comparison is exact. A file that cannot be opened
// reads as an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One "name=value" line per listed flag, so a failed comparison shows which flag differs.
std::string allFlags(Flags& f) {
  std::string out;
  for (auto& flag : listFlags(f)) out += flag.name + "=" + formatFlag(flag) + "\n";
  return out;
}

bool isNight(const std::string& s) { return s == "ThirdNight" || s == "FifthNight"; }

// A store over one file, with the game's flags and the loads it asks for.
struct Saved {
  // The callback captures this, so a Saved must stay where it was constructed; a copy or move
  // would leave the store recording into the old object.
  explicit Saved(const fs::path& file)
      : store(file.string(), flags, isNight, [this](const std::string& s) { loads.push_back(s); }) {
  }
  // Declared before the store because members are built in this order and destroyed in reverse:
  // the store refers to both.
  Flags flags;
  std::vector<std::string> loads;
  CheckpointStore store;
};

TEST(Checkpoint, a_later_run_continues_the_night_with_every_flag_exactly_as_it_began) {
  const fs::path file = tempFolder("round") / "checkpoint.json";
  std::string before;
  {
    Saved first(file);
    first.flags.Bed.NeedToGoToToilet = true;
    first.flags.CharacterControler2.JumpScareBool = true;
    first.flags.OnionManager.DoneOnions = true;
    first.flags.CharacterControler.speedM = 0.1f;  // no short decimal is exactly this float
    // Fixed six-digit decimals would turn a value this small into zero.
    first.flags.CharacterControler.CamM = -3.4028e-30f;
    // The lowest 32-bit int, written as a subtraction because 2147483648 itself does not fit an
    // int.
    first.flags.OnionManager.OnionLeft = -2147483647 - 1;
    first.store.save("FifthNight");
    before = allFlags(first.flags);
    EXPECT_TRUE(first.store.warning().empty());
  }
  Saved next(file);
  EXPECT_EQ(next.store.savedScene(), "FifthNight");
  EXPECT_NE(allFlags(next.flags), before) << "nothing is restored before the player asks";
  ASSERT_TRUE(next.store.continueSaved());
  EXPECT_EQ(allFlags(next.flags), before);
  EXPECT_EQ(next.loads, std::vector<std::string>{"FifthNight"});
  EXPECT_FALSE(fs::exists(file.string() + ".broken"));
}

TEST(Checkpoint, with_no_file_there_is_nothing_to_continue_and_nothing_is_said) {
  Saved none(tempFolder("none") / "checkpoint.json");
  EXPECT_EQ(none.store.savedScene(), "");
  EXPECT_FALSE(none.store.continueSaved());
  EXPECT_TRUE(none.loads.empty());
  EXPECT_TRUE(none.store.warning().empty());
}

TEST(Checkpoint, a_store_without_a_file_keeps_the_night_for_this_run_only) {
  Flags flags;
  std::vector<std::string> loads;
  CheckpointStore memory("", flags, isNight, [&](const std::string& s) { loads.push_back(s); });
  flags.Bed.NeedToGoToToilet = true;
  memory.save("ThirdNight");
  // Back to the defaults, so the value checked below can come only from the store.
  flags = Flags{};
  ASSERT_TRUE(memory.continueSaved());
  EXPECT_TRUE(flags.Bed.NeedToGoToToilet);
  EXPECT_EQ(loads, std::vector<std::string>{"ThirdNight"});
}

// The dawn or a new game clears it: nothing to continue in this run nor in the next, and a
// later night writes a new one as usual.
TEST(Checkpoint, once_cleared_there_is_nothing_to_continue_now_or_in_a_later_run) {
  const fs::path file = tempFolder("cleared") / "checkpoint.json";
  {
    Saved first(file);
    first.store.save("ThirdNight");
    first.store.clear();
    EXPECT_EQ(first.store.savedScene(), "");
    EXPECT_FALSE(first.store.continueSaved());
    EXPECT_TRUE(first.loads.empty());
    EXPECT_TRUE(first.store.warning().empty());
  }
  EXPECT_FALSE(fs::exists(file));
  Saved next(file);
  EXPECT_EQ(next.store.savedScene(), "");
  next.store.save("FifthNight");
  // A fresh store on the same path shows that the save reached the file, not just the memory of
  // next.
  EXPECT_EQ(Saved(file).store.savedScene(), "FifthNight");
}

// A good checkpoint's text with one thing done to it.
struct Broken {
  const char* what;
  std::function<std::string(json)> make;
};

std::string dump(const json& j) { return j.dump(); }

// Each name is also the case's folder and its test name, so names must be unique and keep to
// letters, digits and underscores.
const Broken kBroken[] = {
    {"empty", [](json) { return std::string(); }},
    {"cut_off_mid_write", [](json j) { return dump(j).substr(0, 40); }},
    {"not_an_object", [](json) { return std::string("[1, 2]"); }},
    {"null", [](json) { return std::string("null"); }},
    {"another_version",
     [](json j) {
       j["version"] = 2;
       return dump(j);
     }},
    {"version_as_text",
     [](json j) {
       j["version"] = "1";
       return dump(j);
     }},
    {"no_version",
     [](json j) {
       j.erase("version");
       return dump(j);
     }},
    {"a_scene_that_is_no_night",
     [](json j) {
       j["scene"] = "MainMenu";
       return dump(j);
     }},
    {"a_path_for_a_scene",
     [](json j) {
       // Ends in a real night's name, but isNight compares the whole string.
       j["scene"] = "../scenes/ThirdNight";
       return dump(j);
     }},
    {"a_number_for_a_scene",
     [](json j) {
       j["scene"] = 3;
       return dump(j);
     }},
    {"no_scene",
     [](json j) {
       j.erase("scene");
       return dump(j);
     }},
    {"an_unknown_flag",
     [](json j) {
       j["flags"]["Bed.Snores"] = true;
       return dump(j);
     }},
    {"a_missing_flag",
     [](json j) {
       j["flags"].erase("Bed.NeedToGoToToilet");
       return dump(j);
     }},
    {"a_number_for_a_bool",
     [](json j) {
       j["flags"]["Bed.NeedToGoToToilet"] = 1;
       return dump(j);
     }},
    {"a_fraction_for_a_count",
     [](json j) {
       j["flags"]["OnionManager.OnionLeft"] = 2.5;
       return dump(j);
     }},
    {"a_count_past_32_bits",
     [](json j) {
       // This is 2^32 + 1, which would wrap to a plausible 1 if narrowed to 32 bits before the
       // range check.
       j["flags"]["OnionManager.OnionLeft"] = 4294967297LL;
       return dump(j);
     }},
    {"a_number_past_a_float",
     [](json j) {
       // Fits a double but lies beyond the largest float, about 3.4e38, so the text still parses
       // as JSON.
       j["flags"]["CharacterControler.speedM"] = 1e39;
       return dump(j);
     }},
    {"text_for_a_number",
     [](json j) {
       j["flags"]["CharacterControler.speedM"] = "1";
       return dump(j);
     }},
    {"flags_not_an_object",
     [](json j) {
       j["flags"] = json::array();
       return dump(j);
     }},
    {"an_entry_of_its_own",
     [](json j) {
       j["player"] = "me";
       return dump(j);
     }},
};

class BrokenCheckpoint : public testing::TestWithParam<Broken> {};

TEST_P(BrokenCheckpoint, is_set_aside_with_one_warning_and_offers_nothing_to_continue) {
  const fs::path dir = tempFolder(GetParam().what);
  const fs::path file = dir / "checkpoint.json";
  Flags good;
  good.Bed.NeedToGoToToilet = true;
  const std::string text = GetParam().make(json::parse(engine::checkpointText("ThirdNight", good)));
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // store opens it.
  std::ofstream(file, std::ios::binary) << text;
  std::ofstream(dir / "preferences.json") << "{\"gdpr\": 1}\n";

  Saved saved(file);
  EXPECT_EQ(saved.store.savedScene(), "");
  EXPECT_FALSE(saved.store.warning().empty());
  EXPECT_FALSE(saved.store.continueSaved());
  EXPECT_TRUE(saved.loads.empty());
  // allFlags takes a non-const reference, which a temporary Flags cannot bind to; the dereferenced
  // pointer can, and it lives until the comparison is done.
  EXPECT_EQ(allFlags(saved.flags), allFlags(*std::make_unique<Flags>()))
      << "a broken checkpoint puts back nothing of itself";
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(slurp(file.string() + ".broken"), text) << "kept whole beside, never lost";
  EXPECT_EQ(slurp(dir / "preferences.json"), "{\"gdpr\": 1}\n");

  // The next night writes a good one in its place.
  saved.store.save("ThirdNight");
  EXPECT_EQ(Saved(file).store.savedScene(), "ThirdNight");
}

INSTANTIATE_TEST_SUITE_P(Checkpoint, BrokenCheckpoint, testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace dh
