// The quick reader of scene files must make exactly what the JSON library makes of a text, or
// leave the text to the library: a value of another kind (1 for 1.0) or a fault let through
// would change a scene or hide its error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/scene/PlainJson.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using engine::readPlainJson;
using nlohmann::json;

// What the library makes of `text` (its dump keeps whole and fractional numbers apart), or
// nothing when it refuses the text.
std::optional<std::string> libraryReads(const std::string& text) {
  try {
    return json::parse(text).dump();
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

TEST(PlainJson, reads_what_the_library_reads_and_leaves_the_rest_to_it) {
  struct Case {
    const char* what;
    std::string text;
    bool read;  // whether the quick reader takes it
  } cases[] = {
      {"numbers of every kind",
       R"({"u": 7, "i": -7, "z": -0, "f": 1.5, "e": 1E2, "g": -2.5e-3, "tenth": 0.1,
           "big": 18446744073709551615, "low": -9223372036854775808})",
       true},
      {"the simple escapes", R"(["\"\\\/\b\f\n\r\t", "a\"b"])", true},
      {"UTF-8 of two, three and four bytes",
       "[\"\xC3\xA9\xE2\x80\x99\xE2\x80\xA6\xF0\x9F\x8C\x99\"]", true},
      {"a key given twice keeps the last value", R"({"a": {"b": 1}, "a": [2]})", true},
      {"nesting, literals and every kind of space",
       "\r\n\t{\"a\": [[], {}, [true, false, null]], \"b\" :\t{\"c\": [1 , 2]} }\n", true},
      {"a bare value", "3", true},
      {"DEL in a string", "\"\x7F\"", true},
      // Past 64 bits the library keeps the number as a double; the quick reader leaves it.
      {"a whole number past 64 bits", "[18446744073709551616, -9223372036854775809]", false},
      {"a \\u escape", R"(["caf\u00e9"])", false},
      {"a byte-order mark", "\xEF\xBB\xBF{}", false},
      {"a number too large for a double", "[1e400]", false},
      {"a number too small for a double", "[1e-400]", false},
      {"an overlong encoding", "[\"\xC0\xAF\"]", false},
      {"an encoded surrogate", "[\"\xED\xA0\x80\"]", false},
      {"past the last code point", "[\"\xF4\x90\x80\x80\"]", false},
      {"a cut sequence", "[\"\xE2\x80\"]", false},
      {"a tab inside a string", "[\"a\tb\"]", false},
      {"an unknown escape", R"(["\x"])", false},
      {"a leading zero", "[01]", false},
      {"a bare point", "[1.]", false},
      {"a point first", "[.5]", false},
      {"a bare sign", "[-]", false},
      {"a bare exponent", "[1e]", false},
      {"a plus sign", "[+1]", false},
      {"a trailing comma in an array", "[1,]", false},
      {"a trailing comma in an object", R"({"a": 1,})", false},
      {"a missing colon", R"({"a" 1})", false},
      {"a missing comma", "[1 2]", false},
      {"a cut word", "[tru]", false},
      {"a word run on", "[truex]", false},
      {"a key that is no string", "{1: 2}", false},
      {"nothing", "", false},
      {"only space", "  \n", false},
      {"text after the value", "{} x", false},
      {"a cut string", "[\"abc", false},
      {"a cut object", R"({"a": 1)", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    json mine;
    const bool read = readPlainJson(c.text, mine);
    EXPECT_EQ(read, c.read);
    if (read) {
      EXPECT_EQ(libraryReads(c.text), mine.dump());
    }
  }
}

TEST(PlainJson, reads_every_shipped_scene_and_prefab_as_the_library_does) {
  int files = 0;
  for (const char* dir : {DH_TEST_DATA, DH_TEST_DATA "/../../data"})
    for (const char* kind : {"scenes", "prefabs"}) {
      std::error_code ec;
      for (auto& e : fs::directory_iterator(fs::path(dir) / kind, ec)) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        json mine;
        ASSERT_TRUE(readPlainJson(text.str(), mine));
        EXPECT_EQ(libraryReads(text.str()), mine.dump());
        ++files;
      }
    }
  EXPECT_GT(files, 20);
}

}  // namespace
}  // namespace dh
