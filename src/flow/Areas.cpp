#include "flow/Areas.h"

namespace dh {

void AreaVolume::start() {
  if (onStart_ == OnStart::Inside) area_(flags()) = true;
  if (onStart_ == OnStart::Outside) area_(flags()) = false;
}

void AreaVolume::onTriggerEnter(Collider& other) {
  if (other.tag() == "Player") area_(flags()) = true;
}

void AreaVolume::onTriggerExit(Collider& other) {
  if (other.tag() == "Player") area_(flags()) = false;
}

void LocationTracker::describe(Wiring& w) {
  w.field("L1", L1);
  w.field("L2", L2);
  w.op("InLobby", &LocationTracker::InLobby);
  w.op("InLevel2", &LocationTracker::InLevel2);
  w.op("notLobby", &LocationTracker::notLobby);
}

void LocationTracker::start() {
  areas_.bedSays(flags()) = false;
  if (areas_.showsBothOnStart) notLobby();
}

void LocationTracker::update() {
  Flags& f = flags();
  bool inLobby = areas_.lobby(f);
  bool inLevel2 = areas_.level2(f);
  bool bedSays = areas_.bedSays(f);
  // Where the two volumes touch, the lobby wins.
  if (inLobby && !bedSays)
    InLobby();
  else if (inLevel2 && !bedSays)
    InLevel2();
  if ((!inLobby && !inLevel2) || bedSays) notLobby();
}

void LocationTracker::InLobby() { show(true, false); }
void LocationTracker::InLevel2() { show(false, true); }
void LocationTracker::notLobby() { show(true, true); }

void LocationTracker::show(bool lobby, bool level2) {
  if (L1) L1->setActive(lobby);
  if (L2) L2->setActive(level2);
}

}  // namespace dh
