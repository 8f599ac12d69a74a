// Finds the lines the game speaks in its own texts, so the voices are made from what the code
// and the scenes say and from no list kept beside them. In the game's sources a spoken line is
// a string literal (adjacent literals joined, escapes read)
//   - after `Speaker::Drubo` or `Speaker::Player` in the same call or braces (the desks' tables
//     and their reminder lines);
//   - set with `setText(LABEL, "...")` on a label whose name holds `Drubo` or `Player`, or whose
//     text begins with "Drubo: " or "Player: " (the check-in exchange's single label);
//   - inside `druboLine("...")` or `playerLine("...")` (core/Lines.h: the beds' rows).
// In scene and prefab files it is the text of a `Text` on an object with the `SpokenLine` role,
// and the `line` of every `SoundSource` (a voice source).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace dh::voices {

enum class Voice { Drubo, Player };

struct FoundLine {
  Voice voice = Voice::Drubo;
  std::string text;   // as it shows on screen
  std::string where;  // "file:line", for messages
  // A voice source's line says nothing of who speaks it but its prefix: where the same text is
  // found elsewhere, that speaker says it.
  bool guessed = false;
};

std::vector<FoundLine> scanSource(std::string_view code, const std::string& file);
std::vector<FoundLine> scanScene(const nlohmann::json& scene, const std::string& file);

// A line's "Drubo: " or "Player: " prefix says who speaks it; `fallback` otherwise.
Voice voiceOf(std::string_view text, Voice fallback);

}  // namespace dh::voices
