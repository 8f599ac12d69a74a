// Text from files on its way to the terminal: escaped, and a quoted line cut short.
#include <gtest/gtest.h>

#include "core/Printable.h"

namespace dh {
namespace {

TEST(Printable, control_bytes_direction_marks_and_broken_utf8_are_escaped) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"plain, \u00e9t\u00e9 \u2019", "plain, \u00e9t\u00e9 \u2019"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J", "\\x1b[2J"},
      {"\u202eevil", "\\xe2\\x80\\xaeevil"},
      {"\xc3", "\\xc3"},                    // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},           // an over-long '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
  };
  for (auto& c : cases) EXPECT_EQ(printableText(c.text), c.shown) << c.shown;
}

TEST(Printable, a_long_text_is_cut_at_a_character_and_says_so) {
  EXPECT_EQ(shortened("short", 10), "short");
  EXPECT_EQ(shortened("0123456789", 10), "0123456789");
  EXPECT_EQ(shortened("0123456789x", 10), "0123456789\u2026");
  // Never half of a two-byte character.
  EXPECT_EQ(shortened("abc\u00e9", 4), "abc\u2026");
  EXPECT_EQ(shortened(std::string(100000, 'x')).size(), kQuotedLength + 3);
}

}  // namespace
}  // namespace dh
