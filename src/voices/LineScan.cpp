/*
 * Turns C++ sources and parsed scene JSON into lists of spoken lines, each with its speaker and
 * the place it was found. For sources, the text is first cut into a flat token list, then fixed
 * token patterns are matched by position, so names and punctuation decide and nothing is resolved
 * as a compiler would. For scenes, the object tree is walked recursively and components are picked
 * by their type. Both ways report in reading order, keep repeated lines, and hold no state between
 * calls.
 */
#include "voices/LineScan.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace dh::voices {

namespace {

struct Token {
  enum Kind { Word, String, Punct } kind;
  std::string text;  // a word, a literal's value, or one punctuation character
  int line;
};

// The lead byte carries the top bits and each later byte six more: 0xE9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Splits C++ into words, string literals (their values) and punctuation; comments, character
// literals and preprocessor lines go.
std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  size_t i = 0, n = s.size();
  bool lineStart = true;
  while (i < n) {
    const char c = s[i];
    // Tested before the general whitespace branch, which would swallow the newline without
    // counting it.
    if (c == '\n') {
      ++line;
      ++i;
      lineStart = true;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // Leading blanks leave lineStart set, so an indented directive is still recognised.
    if (lineStart && c == '#') {  // a directive, with its continuations
      while (i < n && s[i] != '\n') {
        // A continued newline is consumed here, so it is counted here; the one that ends the
        // directive is left to the main loop.
        if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') ++line, ++i;
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      while (i < n && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
      i += 2;
      continue;
    }
    // Character literals take the same path so that '"' does not open a string; their value is
    // dropped at the end.
    if (c == '"' || c == '\'') {
      const char quote = c;
      std::string value;
      const int at = line;
      ++i;
      while (i < n && s[i] != quote) {
        if (s[i] == '\\' && i + 1 < n) {
          const char e = s[i + 1];
          i += 2;
          // Reads at most `digits` hex digits and stops early at anything else, leaving i on the
          // first character not used.
          auto hex = [&](int digits) {
            unsigned v = 0;
            for (int k = 0; k < digits && i < n && std::isxdigit(static_cast<unsigned char>(s[i]));
                 ++k, ++i)
              v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(s[i]))
                                                     ? s[i] - '0'
                                                     : std::tolower(s[i]) - 'a' + 10);
            return v;
          };
          switch (e) {
            case 'n':
              value += '\n';
              break;
            case 't':
              value += '\t';
              break;
            case 'u':
              appendUtf8(value, hex(4));
              break;
            case 'U':
              appendUtf8(value, hex(8));
              break;
            case 'x':
              value += static_cast<char>(hex(2));
              break;
            // The character stands for itself. Since i is already past it, an escaped quote joins
            // the value without ending the literal.
            default:
              value += e;
          }
          continue;
        }
        if (s[i] == '\n') break;  // not a literal after all
        value += s[i++];
      }
      ++i;
      // Comments and line breaks leave no token, so literals split over several lines still meet
      // here; the joined token keeps the line of the first.
      if (quote == '"') {
        // Adjacent literals are one.
        if (!out.empty() && out.back().kind == Token::String)
          out.back().text += value;
        else
          out.push_back({Token::String, std::move(value), at});
      }
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      size_t j = i;
      while (j < n && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
      out.push_back({Token::Word, std::string(s.substr(i, j - i)), line});
      i = j;
      continue;
    }
    // One character per token: `::` arrives as two ':' tokens, which the Speaker pattern relies
    // on.
    out.push_back({Token::Punct, std::string(1, c), line});
    ++i;
  }
  return out;
}

// The kind is checked too, so a literal "(" is never counted as a bracket.
bool isPunct(const Token& t, char c) { return t.kind == Token::Punct && t.text[0] == c; }

}  // namespace

// The match is exact, including case and the space after the colon, and the prefix stays in the
// text.
Voice voiceOf(std::string_view text, Voice fallback) {
  if (text.starts_with("Drubo: ")) return Voice::Drubo;
  if (text.starts_with("Player: ")) return Voice::Player;
  return fallback;
}

std::vector<FoundLine> scanSource(std::string_view code, const std::string& file) {
  const std::vector<Token> t = tokenize(code);
  std::vector<FoundLine> out;
  auto found = [&](Voice v, const Token& s) {
    out.push_back({v, s.text, file + ":" + std::to_string(s.line)});
  };
  // A match does not skip its tokens: i still moves on by one, so words inside a matched call are
  // tested in their turn.
  for (size_t i = 0; i < t.size(); ++i) {
    const Token& w = t[i];
    if (w.kind != Token::Word) continue;
    // Speaker::X ... "line", within the same brackets and statement.
    if (w.text == "Speaker" && i + 3 < t.size() && isPunct(t[i + 1], ':') &&
        isPunct(t[i + 2], ':') && t[i + 3].kind == Token::Word &&
        (t[i + 3].text == "Drubo" || t[i + 3].text == "Player")) {
      const Voice v = t[i + 3].text == "Drubo" ? Voice::Drubo : Voice::Player;
      // Depth 0 is the level Speaker stands on. In `{Speaker::Drubo, f(1), "Hi"}` the call goes to
      // 1 and back, then "Hi" is taken; in `g(Speaker::Drubo), "Hi"` the bracket closes at depth 0
      // and ends the search.
      int depth = 0;
      for (size_t j = i + 4; j < t.size(); ++j) {
        const Token& x = t[j];
        if (isPunct(x, '(') || isPunct(x, '{') || isPunct(x, '[')) ++depth;
        if (isPunct(x, ')') || isPunct(x, '}') || isPunct(x, ']')) {
          if (depth == 0) break;
          --depth;
        }
        if (isPunct(x, ';')) break;
        if (x.kind == Token::String) {
          found(v, x);
          break;
        }
      }
      continue;
    }
    // setText(LABEL, "line")
    if (w.text == "setText" && i + 5 < t.size() && isPunct(t[i + 1], '(') &&
        t[i + 2].kind == Token::Word && isPunct(t[i + 3], ',') && t[i + 4].kind == Token::String &&
        isPunct(t[i + 5], ')')) {
      // The label's name outranks the text's prefix, and Drubo is tried before Player: a label
      // PlayerText showing "Drubo: Hi" counts as Player. With neither name nor prefix, the text is
      // not reported.
      const std::string& label = t[i + 2].text;
      const std::string& text = t[i + 4].text;
      if (label.find("Drubo") != std::string::npos)
        found(Voice::Drubo, t[i + 4]);
      else if (label.find("Player") != std::string::npos)
        found(Voice::Player, t[i + 4]);
      else if (text.starts_with("Drubo: ") || text.starts_with("Player: "))
        found(voiceOf(text, Voice::Drubo), t[i + 4]);
      continue;
    }
    // druboLine("line") / playerLine("line")
    if ((w.text == "druboLine" || w.text == "playerLine") && i + 3 < t.size() &&
        isPunct(t[i + 1], '(') && t[i + 2].kind == Token::String && isPunct(t[i + 3], ')'))
      found(w.text == "druboLine" ? Voice::Drubo : Voice::Player, t[i + 2]);
  }
  return out;
}

namespace {

void scanObject(const nlohmann::json& o, const std::string& file, const std::string& path,
                std::vector<FoundLine>& out) {
  if (!o.is_object()) return;
  // Builds a slash-separated path from the top object down, such as "/Room/?/Sign" where the
  // middle one has no name.
  const std::string here =
      path + "/" +
      (o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                                   : std::string("?"));
  if (auto c = o.find("components"); c != o.end() && c->is_array()) {
    // The role may stand after the Text in the array, so all components are checked for it before
    // any text is taken.
    bool spoken = false;
    for (const auto& comp : *c)
      if (comp.is_object() && comp.value("type", "") == "SpokenLine") spoken = true;
    for (const auto& comp : *c) {
      if (!comp.is_object()) continue;
      // A missing key reads as empty; one that holds something other than a string makes the JSON
      // library throw to the caller.
      const std::string type = comp.value("type", "");
      if (spoken && type == "Text") {
        const std::string text = comp.value("text", "");
        if (!text.empty()) out.push_back({voiceOf(text, Voice::Drubo), text, file + ":" + here});
      }
      // Needs no SpokenLine beside it. The entry is marked as guessed even when a prefix names the
      // speaker.
      if (type == "SoundSource") {
        const std::string text = comp.value("line", "");
        if (!text.empty())
          out.push_back({voiceOf(text, Voice::Drubo), text, file + ":" + here, true});
      }
    }
  }
  if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
    for (const auto& child : *ch) scanObject(child, file, here, out);
}

}  // namespace

// Takes a single "root", an "objects" array or both, root first; a scene with neither gives an
// empty list.
std::vector<FoundLine> scanScene(const nlohmann::json& scene, const std::string& file) {
  std::vector<FoundLine> out;
  if (!scene.is_object()) return out;
  if (auto r = scene.find("root"); r != scene.end()) scanObject(*r, file, "", out);
  if (auto objs = scene.find("objects"); objs != scene.end() && objs->is_array())
    for (const auto& o : *objs) scanObject(o, file, "", out);
  return out;
}

}  // namespace dh::voices
