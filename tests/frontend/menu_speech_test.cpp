// The menus read aloud: a value is read from a few words, and the focus's words follow one
// another, starting again whenever the focus or its value changes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/ui/MenuSpeech.h"

namespace dh::frontend {
namespace {

using Words = std::vector<std::string>;

TEST(MenuSpeech, values_are_read_from_a_few_words) {
  const std::pair<const char*, Words> cases[] = {
      {"80%", {"80", "percent"}},
      {"125%", {"1", "hundred", "20", "5", "percent"}},
      {"100%", {"1", "hundred", "percent"}},
      {"60\u00b0", {"60", "degrees"}},
      {"-3", {"minus", "3"}},
      {"0", {"0"}},
      {"17", {"17"}},
      {"on", {"on"}},
      {"Left Shift", {"Left Shift"}},
      {"Keypad +", {"Keypad plus"}},
      {"[", {"left bracket"}},
      {"", {}},
  };
  for (const auto& [shown, words] : cases) EXPECT_EQ(valueWords(shown), words) << shown;
}

// Every word a value can be read as is one the build voices.
TEST(MenuSpeech, every_value_word_is_in_the_vocabulary) {
  const Words vocabulary = menuVocabulary();
  auto known = [&](const std::string& w) {
    return std::find(vocabulary.begin(), vocabulary.end(), w) != vocabulary.end();
  };
  for (int n = -40; n <= 300; ++n)
    for (const std::string& w : valueWords(std::to_string(n) + "%")) EXPECT_TRUE(known(w)) << w;
  for (const char* shown : {"on", "off", "60\u00b0", "Keypad +", "[", "Left Shift", "RT"})
    for (const std::string& w : valueWords(shown)) EXPECT_TRUE(known(w)) << w;
  EXPECT_TRUE(known("Read menus aloud"));
}

TEST(MenuSpeech, the_focus_is_read_word_by_word_and_again_when_it_changes) {
  const std::map<std::string, double> lengths = {
      {"Music volume", 0.8}, {"80", 0.4}, {"percent", 0.5}, {"Done", 0.4}};
  auto seconds = [&](const std::string& w) {
    auto it = lengths.find(w);
    return it == lengths.end() ? 0.0 : it->second;
  };
  MenuReader r;
  EXPECT_EQ(r.current(0, seconds), "") << "nothing focused, nothing said";
  r.focus("Music volume", "80%", 1.0);
  EXPECT_EQ(r.current(1.0, seconds), "Music volume");
  const unsigned first = r.serial();
  EXPECT_EQ(r.current(1.7, seconds), "Music volume");
  EXPECT_EQ(r.serial(), first) << "the same word goes on";
  EXPECT_EQ(r.current(1.9, seconds), "80");
  EXPECT_NE(r.serial(), first);
  EXPECT_EQ(r.current(2.3, seconds), "percent");
  EXPECT_EQ(r.current(2.8, seconds), "");
  r.focus("Music volume", "80%", 3.0);
  EXPECT_EQ(r.current(3.0, seconds), "") << "the same focus is not said twice";
  r.focus("Music volume", "85%", 3.1);  // nudged: said again, from its name
  EXPECT_EQ(r.current(3.1, seconds), "Music volume");
  r.focus("Done", "", 3.2);  // moved on mid-word: the new focus at once
  EXPECT_EQ(r.current(3.2, seconds), "Done");
  r.focus("Unvoiced", "", 4.0);  // a word with no clip is passed over
  EXPECT_EQ(r.current(4.0, seconds), "");
}

}  // namespace
}  // namespace dh::frontend
