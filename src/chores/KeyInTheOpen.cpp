/*
 * Entering arms the spot and leaving disarms it; in between, update turns one E press into the
 * hidden key and the hasKey2 flag.
 */
#include "chores/KeyInTheOpen.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

void PickUpKEy2::describe(Wiring& w) {
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("E_UiLocked", E_UiLocked);
  w.field("KeySound", KeySound);
  w.field("Key", Key);
}

void PickUpKEy2::onTriggerEnter(Collider& other) {
  if (!isPlayer(other) || IsInside || IsDone) return;
  showPrompt(E_UiLocked, true);
  IsInside = true;
  flags().CharacterControler.CanS = false;
  flags().CharacterControler.NormalWalking = true;
}

// IsDone is not checked: the player is still inside when he takes the key, and this exit must
// still restore CanS.
void PickUpKEy2::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  showPrompt(E_UiLocked, false);
  flags().CharacterControler.CanS = true;
}

void PickUpKEy2::update() {
  if (!IsInside || !input().pressed(Key::E) || IsDone) return;
  setActive(Key, false);
  IsDone = true;
  play(KeySound);
  flags().PickUpKEy2.hasKey2 = true;
}

}  // namespace dh
