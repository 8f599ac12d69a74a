/*
 * Turns the player's trigger crossings into area flags, and those flags into which of two object
 * groups is active. The volumes and the tracker don't call each other: they meet only in the
 * shared flags, each going through the accessors in its row. The tracker polls, so a crossing
 * shows at its next update.
 */
#include "flow/Areas.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

void AreaVolume::start() {
  if (row_.onStart == OnStart::Inside) row_.area(flags()) = true;
  if (row_.onStart == OnStart::Outside) row_.area(flags()) = false;
}

void AreaVolume::onTriggerEnter(Collider& other) {
  if (isPlayer(other)) row_.area(flags()) = true;
}

void AreaVolume::onTriggerExit(Collider& other) {
  if (isPlayer(other)) row_.area(flags()) = false;
}

void LocationTracker::describe(Wiring& w) {
  w.field("L1", L1);
  w.field("L2", L2);
  w.op("InLobby", &LocationTracker::InLobby);
  w.op("InLevel2", &LocationTracker::InLevel2);
  w.op("notLobby", &LocationTracker::notLobby);
}

void LocationTracker::start() {
  // Flags can outlast a scene, and a bedSays left true would hold both groups on from the first
  // update.
  row_.bedSays(flags()) = false;
  if (row_.showsBothOnStart) notLobby();
}

void LocationTracker::update() {
  Flags& f = flags();
  bool inLobby = row_.lobby(f);
  bool inLevel2 = row_.level2(f);
  bool bedSays = row_.bedSays(f);
  // Where the two volumes touch, the lobby wins.
  if (inLobby && !bedSays)
    InLobby();
  else if (inLevel2 && !bedSays)
    InLevel2();
  // This is the exact complement of the two cases above, so one show runs per frame: in the lobby
  // with bedSays true, both are skipped and this turns both groups on.
  if ((!inLobby && !inLevel2) || bedSays) notLobby();
}

void LocationTracker::InLobby() { show(true, false); }
void LocationTracker::InLevel2() { show(false, true); }
void LocationTracker::notLobby() { show(true, true); }

void LocationTracker::show(bool lobby, bool level2) {
  setActive(L1, lobby);
  setActive(L2, level2);
}

}  // namespace dh
