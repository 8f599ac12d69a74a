// The voices are made from the lines the game's own code and scenes say: each way a script puts
// a line on screen is found, with its speaker, and nothing else is.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "voices/LineScan.h"
#include "voices/Reading.h"

namespace dh::voices {
namespace {

// Feeds short pieces of C++ source and scene JSON to the line scanner and checks which spoken
// lines come out, and for whom. Source cases are a table of name, code and expected voice and text
// pairs, run through one parameterised test; the scene test parses its JSON inline. The last test
// covers the next step, where a line's text and speaker become a reading with rate, loudness,
// shift, breath, markup and a key.
struct ScanCase {
  const char* name;
  const char* code;
  std::vector<std::pair<Voice, std::string>> lines;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ScanCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, finds_the_spoken_lines_with_their_speakers) {
  const ScanCase& c = GetParam();
  std::vector<std::pair<Voice, std::string>> found;
  // Only voice and text are compared. Because whole vectors are compared, an extra line, a missing
  // one or a different order fails the case.
  for (const auto& l : scanSource(c.code, "x.cpp")) found.emplace_back(l.voice, l.text);
  EXPECT_EQ(found, c.lines);
}

const auto D = Voice::Drubo;
const auto P = Voice::Player;

INSTANTIATE_TEST_SUITE_P(
    LineScan, Scan,
    ::testing::Values(
        ScanCase{"desk_table",
                 "constexpr std::array kLines{\n"
                 "  DeskLine{Speaker::Drubo, \"Oh, it\\u2019s midnight\", 0.4},\n"
                 "  DeskLine{Speaker::Player,\n"
                 "           \"A long line \"\n"
                 "           \"in two pieces\", 0.2}};",
                 {{D, "Oh, it\u2019s midnight"}, {P, "A long line in two pieces"}}},
        ScanCase{"reminder_call",
                 "if (!showLine(Speaker::Drubo, \"I said go!\", 0.4, true)) return;",
                 {{D, "I said go!"}}},
        ScanCase{"speaker_without_a_line_takes_none_of_the_next_statement",
                 "showGroup(Speaker::Drubo);\nlog(\"Skipit\");\n"
                 "setText(speaker == Speaker::Drubo ? DruboText : PlayerText, text);",
                 {}},
        ScanCase{"labels_by_name",
                 "setText(PlayerText, \"I need to go\u2026\");\nsetText(DruboText, \"Boo\");\n"
                 "setText(_fpsText, \"FPS: \" + n);\nsetText(NightName, \"Night 2\");",
                 {{P, "I need to go\u2026"}, {D, "Boo"}}},
        ScanCase{"one_label_with_prefixes",
                 "setText(txt, \"Player: Thanks\");\nsetText(txt, \"Drubo: YEAH\\u2026\");",
                 {{P, "Player: Thanks"}, {D, "Drubo: YEAH\u2026"}}},
        ScanCase{"marked_in_a_table",
                 ".refusal = {.line = playerLine(\"I need to clean first\"),\n"
                 "            .other = \"not a line\"}",
                 {{P, "I need to clean first"}}},
        ScanCase{"comments_and_characters_are_not_code",
                 "// setText(PlayerText, \"old line\");\n/* Speaker::Drubo, \"gone\" */\n"
                 "char q = '\"'; log(\"intracted\");",
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineScanScenes, a_spoken_label_and_a_voice_source_in_a_scene_are_lines) {
  // The objects of interest are children of A, so the scan has to descend. "Press E" has a Text
  // but no SpokenLine beside it, which is why two lines are expected from three children.
  const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "A", "children": [
      {"name": "Said", "components": [{"type": "SpokenLine"}, {"type": "Text", "text": "Hi"}]},
      {"name": "Shown", "components": [{"type": "Text", "text": "Press E"}]},
      {"name": "Voice", "components": [{"type": "SoundSource", "line": "Player: Thanks"}]}]}]})");
  const auto lines = scanScene(scene, "s.json");
  // An assertion that stops the test, since the checks below index both elements.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Hi");
  EXPECT_EQ(lines[1].voice, Voice::Player) << "the prefix says who speaks";
  EXPECT_TRUE(lines[1].guessed) << "a source's speaker gives way to the code's";
}

// Drubo's capitals are shouted and the player's hesitations are breathy; how a line is read
// depends on nothing but its text and speaker.
TEST(Readings, shouting_fright_pauses_and_censoring_are_read_from_the_text) {
  EXPECT_TRUE(shouted("I SAID...GO AND CLEAN THE TOILET!!"));
  EXPECT_FALSE(shouted("I said go and sleep now!"));
  EXPECT_FALSE(shouted("Is everything OK?")) << "a word in capitals is not a shout";
  EXPECT_TRUE(frightened("No...Why are you asking?"));
  // An exclamation mark alone is not fright; the line above has a hesitation, "No...Why".
  EXPECT_FALSE(frightened("That sounds like a good deal!"));

  // Both readings have the same speaker, so the differences in rate and loudness can come only
  // from the text.
  const Reading calm = readLine(Voice::Drubo, "I said go and sleep now!");
  const Reading loud = readLine(Voice::Drubo, "WHAT ARE YOU WAITING FOR??");
  EXPECT_GT(loud.rate, calm.rate);
  EXPECT_GT(loud.loudness, calm.loudness);
  EXPECT_LT(calm.shift, 1.0f) << "Drubo is lowered";
  EXPECT_GT(readLine(Voice::Player, "No...Why are you asking?").breath, 0.0f);
  EXPECT_EQ(readLine(Voice::Player, "That sounds like a good deal!").breath, 0.0f);
  // Equal text and speaker must give equal keys, and these two different readings must not share
  // one.
  EXPECT_NE(calm.key(), loud.key());
  EXPECT_EQ(calm.key(), readLine(Voice::Drubo, "I said go and sleep now!").key());

  // One line covers several rules: the speaker prefix is dropped, F***ING is read as "eff ing",
  // A$S as "ass", the inner dots become a break and the closing ellipsis does not.
  const std::string said = readLine(Voice::Player, "Player: F***ING...A$S\u2026").ssml;
  EXPECT_EQ(said.find("Player"), std::string::npos) << said;
  EXPECT_EQ(said.find('*'), std::string::npos) << said;
  EXPECT_NE(said.find("eff ing"), std::string::npos) << said;
  EXPECT_NE(said.find("<break"), std::string::npos) << "the ellipsis between is a pause";
  EXPECT_FALSE(said.ends_with("/> </speak>")) << "a closing ellipsis is no pause: " << said;
  EXPECT_NE(said.find("ass"), std::string::npos) << said;
  // The two allowed are the opening and closing tags of the markup; a third would mean that the
  // bracket in the text got through unescaped.
  const std::string markup = readLine(Voice::Drubo, "Fish & <chips>").ssml;
  EXPECT_EQ(std::count(markup.begin(), markup.end(), '<'), 2)
      << "only the reading's own: " << markup;
}

}  // namespace
}  // namespace dh::voices
