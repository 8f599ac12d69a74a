// How a line is read aloud: the words the synthesiser is given and the settings of the voice,
// decided from the text and the speaker alone, so the same line always sounds the same. Kept
// apart from the synthesis so that other fixed texts (the menus) can be read the same way.
#pragma once

#include <string>
#include <string_view>

#include "voices/LineScan.h"

namespace dh::voices {

struct Reading {
  std::string ssml;         // what the synthesiser reads: the spoken words, pauses as breaks
  std::string voice;        // the synthesiser's voice name ("en-gb+m3")
  int rate = 150;           // words a minute as synthesised
  int pitch = 50;           // 0..99
  int range = 50;           // 0..99, how much the pitch moves
  float shift = 1.0f;       // playback-rate change afterwards: below 1 lowers pitch and formants
  float drive = 0.0f;       // soft distortion, 0 for none
  float breath = 0.0f;      // breathy noise riding the voice, 0..1
  float room = 0.0f;        // the room's reverb mixed in, 0..1
  float loudness = -20;     // RMS the clip is brought to, dBFS
  std::string key() const;  // everything above and the recipe's version: the clip's cache key
};

// The reading of a line as it shows ("Drubo: " and "Player: " prefixes are not spoken).
Reading readLine(Voice voice, std::string_view text);

// Drubo shouts a line in capitals: more than half of its letters upper case, and at least four.
bool shouted(std::string_view text);
// The player's frightened lines are breathy: he hesitates ("...") or shouts.
bool frightened(std::string_view text);
// Words as a reader counts them: runs of letters and digits ("No...I" is two).
int wordCount(std::string_view text);

}  // namespace dh::voices
