// Reading and writing the JSON of the player's own files (preferences, options, checkpoint).
// A file nested past the limit is refused before the library walks it (its copies and dumps
// recurse), and what the game does not understand is written back exactly as it was read: a
// save is never larger than the file read plus the game's own keys.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace dh::engine {

// Deepest nesting of arrays and objects a player's file may hold.
inline constexpr int kMaxStoredDepth = 64;

// The deepest nesting of brackets in `text`, strings skipped. Up to the first fault of a
// malformed text the count is exact, so a parser meets no deeper nesting than this.
int jsonNesting(const std::string& text);

// `text` parsed; throws std::runtime_error saying what is wrong when it is not JSON or nests
// deeper than kMaxStoredDepth.
nlohmann::json parseStoredJson(const std::string& text);

// The members of the JSON object in `text` (which parseStoredJson has read) by key, each value
// as the very text the file holds; a key given twice keeps its last value, as the reader does.
std::map<std::string, std::string, std::less<>> memberTexts(const std::string& text);

// A JSON object of one member a line, in key order, from values given as JSON text.
std::string objectText(const std::map<std::string, std::string, std::less<>>& members);

}  // namespace dh::engine
