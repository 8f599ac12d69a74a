// The register of game-state flags: every flag reachable by its story name, with its value at
// process start, and text in and out for scenarios and --list-flags.
#include <gtest/gtest.h>

#include <map>

#include "core/Flags.h"

namespace dh {
namespace {

// Each test builds its own Flags, has listFlags turn it into named entries and looks one up with
// findFlag by its dotted class and member name. An entry refers to the Flags it was listed from,
// so parseFlag writes into that object and formatFlag reads its present value. The tests therefore
// set a flag on one side, as text or as a member, and check it on the other.
TEST(Flags, a_fresh_game_has_every_flag_false_or_zero_but_the_speed_factors_and_the_onions) {
  Flags fresh;
  const std::map<std::string, std::string> exceptions = {{"CharacterControler.speedM", "1.0"},
                                                         {"CharacterControlerB.speedM", "1.0"},
                                                         {"CharacterControlerMID.speedM", "1.0"},
                                                         {"CharacterControler2.speedM", "1.0"},
                                                         {"OnionManager.OnionLeft", "40"}};
  auto list = listFlags(fresh);
  for (auto& f : list) {
    auto it = exceptions.find(f.name);
    std::string text = formatFlag(f);
    if (it != exceptions.end())
      EXPECT_EQ(text, it->second) << f.name;
    else
      EXPECT_TRUE(text == "false" || text == "0" || text == "0.0") << f.name << "=" << text;
  }
  // The loop above looks up only names the list holds, so an exception whose flag was renamed or
  // dropped would go unnoticed without this.
  for (auto& [name, value] : exceptions) EXPECT_NE(findFlag(list, name), nullptr) << name;
}

TEST(Flags, names_reach_the_same_storage_the_scripts_write) {
  Flags f;
  auto list = listFlags(f);
  ASSERT_TRUE(parseFlag(*findFlag(list, "CharacterControler.StopW"), "true"));
  ASSERT_TRUE(parseFlag(*findFlag(list, "BoxTaskManager.BoxTaskN"), "3"));
  ASSERT_TRUE(parseFlag(*findFlag(list, "IntensityValue.MouseSens"), "0.5"));
  EXPECT_TRUE(f.CharacterControler.StopW);
  EXPECT_FALSE(f.CharacterControlerB.StopW)
      << "flags of the same name in other classes are distinct";
  EXPECT_EQ(f.BoxTaskManager.BoxTaskN, 3);
  EXPECT_FLOAT_EQ(f.IntensityValue.MouseSens, 0.5f);
}

TEST(Flags, text_that_does_not_fit_the_type_is_refused) {
  Flags f;
  auto list = listFlags(f);
  struct Case {
    const char* flag;
    const char* text;
  } bad[] = {{"CharacterControler.StopW", "yes"},
             {"CharacterControler.StopW", "1"},
             {"BoxTaskManager.BoxTaskN", "2.5"},
             {"BoxTaskManager.BoxTaskN", ""},
             {"IntensityValue.MouseSens", "x"},
             {"IntensityValue.MouseSens", "1.0f"},
             // a float flag holds a finite number
             {"IntensityValue.MouseSens", "nan"},
             {"IntensityValue.MouseSens", "-inf"},
             {"IntensityValue.MouseSens", "1e39"}};
  // The number must use up the whole text: 2.5 is no int and the f in 1.0f is left over. 1e39 is
  // well formed but beyond the largest float, about 3.4e38.
  for (auto& c : bad)
    EXPECT_FALSE(parseFlag(*findFlag(list, c.flag), c.text)) << c.flag << " " << c.text;
  EXPECT_EQ(findFlag(list, "CharacterControler.stopw"), nullptr) << "names are case-sensitive";
}

TEST(Flags, numbers_print_in_plain_decimal_and_read_back_the_same) {
  Flags f;
  auto list = listFlags(f);
  FlagRef& sens = *findFlag(list, "IntensityValue.MouseSens");
  // 1e-7f is the value that common float formatting would print with an exponent.
  for (float v : {0.02f, 1.0f / 3.0f, 1e-7f, 123456.0f, -2.5f}) {
    f.IntensityValue.MouseSens = v;
    std::string text = formatFlag(sens);
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
    // Cleared so that the comparison below cannot pass on the value set before formatting.
    f.IntensityValue.MouseSens = 0;
    ASSERT_TRUE(parseFlag(sens, text));
    // Compared exactly, so the text must carry enough digits to restore even 1/3 to the same
    // float.
    EXPECT_EQ(f.IntensityValue.MouseSens, v) << text;
  }
}

}  // namespace
}  // namespace dh
