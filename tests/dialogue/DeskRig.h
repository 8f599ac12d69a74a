// A desk of the family in a headless game: the desk's volume, the prompt and the subtitle groups
// wired into it, and a player who walks between the lobby and the desk.
#pragma once

#include <string>

#include "dialogue/DeskDialogue.h"
#include "support/PlayerRig.h"

namespace dh::test {

inline constexpr Vec3 kLobby{0, 1, 0};
inline constexpr Vec3 kAtDesk{0, 1, 10};

class DeskRig : public PlayerRig {
 public:
  DeskRig() : PlayerRig(kAtDesk, kLobby) {}

  engine::Object& deskObject = t.object("Desk", nullptr, kAtDesk);
  engine::Object& promptObject = t.object("Prompt");
  engine::AnimatorComponent& prompt = t.animator(promptObject);
  engine::Object& subtitle = t.object("Subtitle");
  engine::Object& druboGroup = t.object("DruboTextGB");
  engine::Object& playerGroup = t.object("PlayerTextGB");
  engine::Text& druboText = t.label(druboGroup);
  engine::Text& playerText = t.label(playerGroup);

  // Gives `desk` its volume and its prompt and subtitle references.
  void wireDesk(DeskDialogue& desk) {
    t.trigger(deskObject);
    desk.E_UiLocked = wire<Animator>(prompt);
    desk.Subtitle = wire(subtitle);
    desk.DruboTextGB = wire(druboGroup);
    desk.PlayerTextGB = wire(playerGroup);
    desk.DruboText = wire<TextLabel>(druboText);
    desk.PlayerText = wire<TextLabel>(playerText);
  }

  bool promptShown() const { return prompt.getBool("FadeIn"); }
  bool shows(const std::string& line) const {
    return subtitle.activeSelf() && (druboText.text() == line || playerText.text() == line);
  }
};

}  // namespace dh::test
