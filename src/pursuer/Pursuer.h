// Drubo's pursuing figures: the follower that steers his navigation agent after the player, the
// catcher volumes that end a chase, and the carrier of his voice lines.
//
// enemyFollow: Enemy (the NavAgent moving Drubo's figure), Player (whose position is the goal).
// DruboCaches, IfDruboCatchsYou: no keys; they sit on a catcher volume carried by the figure.
// Drubo: WelcomeVoice, PlayerRoomPlz, SUREE, TX (voice lines that no script plays).
#pragma once

#include <string_view>

#include "core/FlagAt.h"
#include "core/Script.h"

namespace dh {

// The goal is renewed every frame, so he tracks a moving player without delay; whether a path
// was found is the agent's business.
class enemyFollow final : public Script {
 public:
  Ref<NavAgent> Enemy;
  Ref<SceneObject> Player;

  void describe(Wiring& w) override;
  void update() override;
};

// A catcher volume: the player touching it ends the chase, by the member's row. No guard: every
// qualifying entry acts again.
struct CatcherRow {
  // Loaded at once, after an advert is requested; empty for none.
  std::string_view scene;
  // Raised so the pursued body plays the jump scare; null for none.
  BoolFlag caught;
};

class Catcher : public Script {
 public:
  void onTriggerEnter(Collider& other) override;

 protected:
  explicit Catcher(const CatcherRow& row) : row_(row) {}

 private:
  const CatcherRow& row_;
};

class Drubo final : public Script {
 public:
  Ref<SoundSource> WelcomeVoice;
  Ref<SoundSource> PlayerRoomPlz;
  Ref<SoundSource> SUREE;
  Ref<SoundSource> TX;

  void describe(Wiring& w) override;
};

}  // namespace dh
