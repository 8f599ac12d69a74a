#include "voices/Reading.h"

#include <cctype>
#include <cstdio>

namespace dh::voices {

namespace {

// Raise this when the way a clip is made changes: every clip is made again.
constexpr int kRecipeVersion = 1;

bool isLetter(unsigned char c) { return std::isalpha(c) != 0; }

// The words as they are said: the prefix goes, censored words are said as far as they are
// written ("F***ING" is "F-ing"), a "$" standing for a letter is that letter, ellipses are
// pauses, and the rest is escaped for SSML. Capitals are read as words, not spelled.
std::string spoken(std::string_view text) {
  if (text.starts_with("Drubo: ")) text.remove_prefix(7);
  if (text.starts_with("Player: ")) text.remove_prefix(8);
  std::string out;
  const std::string pause = " <break time=\"420ms\"/> ";
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (text.substr(i, 3) == "...") {
      while (i < text.size() && text[i] == '.') ++i;
      out += pause;
      continue;
    }
    if (text.substr(i, 3) == "\u2026") {
      i += 3;
      out += pause;
      continue;
    }
    if (isLetter(c) || c == '$' || c == '*') {
      // One word, read with its censoring: what is written before and after the stars.
      size_t j = i;
      std::string word;
      while (j < text.size() && (isLetter(static_cast<unsigned char>(text[j])) || text[j] == '$' ||
                                 text[j] == '*' || text[j] == '\'')) {
        word += text[j] == '$' ? 's' : static_cast<char>(std::tolower(text[j]));
        ++j;
      }
      if (const size_t star = word.find('*'); star != std::string::npos) {
        const std::string before = word.substr(0, star);
        const std::string after = word.substr(word.find_last_of('*') + 1);
        // A lone letter is said as its name ("F***" is "eff").
        word = (before == "f" ? "eff" : before) +
               (before.size() == 1 && !after.empty() ? " " : "") + after;
      }
      out += word;
      i = j;
      continue;
    }
    switch (c) {
      case '&':
        out += " and ";
        break;
      case '<':
      case '>':
      case '"':
        out += ' ';
        break;
      case '!':
        out += '!';
        while (i + 1 < text.size() && text[i + 1] == '!') ++i;
        break;
      default:
        out += static_cast<char>(c);
    }
    ++i;
  }
  // A pause left at the end is no pause.
  while (out.ends_with(' ')) out.pop_back();
  const std::string trimmed = pause.substr(0, pause.size() - 1);
  while (out.ends_with(trimmed)) {
    out.resize(out.size() - trimmed.size());
    while (out.ends_with(' ')) out.pop_back();
  }
  return "<speak>" + out + "</speak>";
}

}  // namespace

int wordCount(std::string_view text) {
  int n = 0;
  bool in = false;
  for (unsigned char c : text) {
    const bool part = std::isalnum(c) || c == '\'' || c == '*' || c == '$' || c >= 0x80;
    if (part && !in) ++n;
    in = part;
  }
  return n;
}

bool shouted(std::string_view text) {
  int upper = 0, letters = 0;
  for (unsigned char c : text) {
    if (!isLetter(c)) continue;
    ++letters;
    upper += std::isupper(c) != 0;
  }
  return upper >= 4 && upper * 2 > letters;
}

bool frightened(std::string_view text) {
  return shouted(text) || text.find("...") != std::string_view::npos ||
         text.find("\u2026") != std::string_view::npos;
}

Reading readLine(Voice voice, std::string_view text) {
  Reading r;
  r.ssml = spoken(text);
  if (voice == Voice::Drubo) {
    // A fat, slow, wrong man: a low male voice, slowed and lowered again afterwards (pitch and
    // formants together), roughened and set in the room.
    r.voice = "en+m3";
    r.rate = 138;
    r.pitch = 18;
    r.range = 30;
    r.shift = 0.84f;
    r.drive = 2.2f;
    r.room = 0.22f;
    r.loudness = -19;
    if (shouted(text)) {
      r.rate = 185;
      r.pitch = 30;
      r.range = 70;
      r.shift = 0.88f;
      r.drive = 4.0f;
      r.loudness = -13;
    }
  } else {
    // The guest: a younger, lighter voice at a brisk pace; frightened lines breathy.
    r.voice = "en-us+m2";
    r.rate = 168;
    r.pitch = 74;
    r.range = 60;
    r.loudness = -21;
    if (frightened(text)) {
      r.breath = 0.45f;
      r.rate = 160;
    }
    if (shouted(text)) {
      r.rate = 182;
      r.pitch = 70;
      r.range = 80;
      r.loudness = -15;
    }
  }
  return r;
}

std::string Reading::key() const {
  char buf[200];
  std::snprintf(buf, sizeof buf, "v%d|%s|%d|%d|%d|%.3f|%.3f|%.3f|%.3f|%.1f|", kRecipeVersion,
                voice.c_str(), rate, pitch, range, shift, drive, breath, room, loudness);
  return buf + ssml;
}

}  // namespace dh::voices
