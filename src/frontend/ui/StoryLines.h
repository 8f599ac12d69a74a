// The objective line and the title card: tonight's task as the story has just given it, read
// from the scene's Objective steps and the game-state flags (never written), and the scene's
// title ("Night 2") as it starts. Both go by real time: a paused game shows the task, and the card
// runs out behind the pause menu rather than over its caption.
#pragma once

#include <string>

namespace dh::engine {
class World;
class Object;
}  // namespace dh::engine

namespace dh::frontend {

// What the story lines show this frame, 0..1 each, and where the objective line sits.
struct StoryShown {
  float title = 0.0f, objective = 0.0f;
  bool objectiveLow = false;  // at the foot of the screen, clear of the pause menu's buttons
};

class StoryLines {
 public:
  // How long a new objective takes to come up (it then stays while it is tonight's task), and
  // the title card's whole life, in real seconds.
  static constexpr double kObjectiveFadeIn = 0.5, kTitleSeconds = 3.5;

  void update(const engine::World& world, const std::string& sceneName, double realNow);

  const std::string& objective() const { return objective_; }
  // 0..1: comes up when it changes (a night's first once its title card has had its moment)
  // and stays while the task is current; always up while `paused`.
  float objectiveAlpha(bool paused) const;
  const std::string& title() const { return title_; }
  float titleAlpha() const;

  // The lines as the screen around them allows: `paused`, the pause menu is up (its caption has
  // the top of the screen, so the card gives way); `panelOpen`, one of the options' full panels
  // covers the game (the task line would show past its edge); `objectiveOn`, the player's option.
  StoryShown shown(bool objectiveOn, bool paused, bool panelOpen) const;

 private:
  std::string objective_, title_, scene_;
  const engine::Object* titleObject_ = nullptr;
  double now_ = 0.0, objectiveSince_ = -1e9, titleSince_ = -1e9;
};

}  // namespace dh::frontend
