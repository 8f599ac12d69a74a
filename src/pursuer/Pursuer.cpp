/*
 * Feeds the player's position to the navigation agent each frame and, on contact, applies the
 * catcher's row.
 */
#include "pursuer/Pursuer.h"

#include "core/Player.h"
#include "core/SceneNames.h"

namespace dh {

void enemyFollow::describe(Wiring& w) {
  w.field("Enemy", Enemy);
  w.field("Player", Player);
}

void enemyFollow::update() {
  if (Enemy && Player) Enemy->setDestination(Player->position());
}

void Catcher::onTriggerEnter(Collider& other) {
  if (!isPlayer(other)) return;
  if (!row_.scene.empty()) showAdThenLoad(game(), row_.scene);
  // kDruboCachesRow holds a null function pointer here, so the test must precede the call.
  if (row_.caught) row_.caught(flags()) = true;
}

void Drubo::describe(Wiring& w) {
  w.field("WelcomeVoice", WelcomeVoice);
  w.field("PlayerRoomPlz", PlayerRoomPlz);
  w.field("SUREE", SUREE);
  w.field("TX", TX);
}

}  // namespace dh
