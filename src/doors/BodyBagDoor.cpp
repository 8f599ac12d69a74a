#include "doors/BodyBagDoor.h"

#include "doors/DoorRows.h"

namespace dh::doors {

Door3Manager::Door3Manager() : DoorFrame(kDoor3ManagerRow) {}

void Door3Manager::describe(Wiring& w) {
  DoorFrame::describe(w);
  w.field("BodyBagAnimator", BodyBagAnimator);
  w.field("BodyBagObject", BodyBagObject);
  w.op("Destroyit", &Door3Manager::Destroyit);
}

void Door3Manager::start() {
  DoorFrame::start();
  setActive(BodyBagObject, false);
}

void Door3Manager::opened(bool entering) {
  // The bag drops once: after Destroyit there is no bag to show, and an animator kept on
  // another object must not replay the drop of a bag that is gone.
  if (entering || !BodyBagObject) return;
  setActive(BodyBagObject, true);
  setBool(BodyBagAnimator, "Startt", true);
  invoke(&Door3Manager::Destroyit, 2.0);
}

void Door3Manager::Destroyit() {
  if (SceneObject* bag = BodyBagObject.get()) bag->destroy();
}

}  // namespace dh::doors
