#include "doors/BathroomDoor.h"

#include "core/SceneNames.h"
#include "doors/DoorRows.h"

namespace dh::doors {

DoorWCManager::DoorWCManager() : DoorFrame(kDoorWCManagerRow) {}

void DoorWCManager::describe(Wiring& w) {
  w.field("BlackImage", BlackImage);
  w.field("punchSound", punchSound);
  w.optional("Druboy", Druboy);
  DoorFrame::describe(w);
  w.op("LastNight", &DoorWCManager::LastNight);
  w.op("FifthNight", &DoorWCManager::FifthNight);
}

void DoorWCManager::start() {
  DoorFrame::start();
  setActive(Druboy, false);
}

void DoorWCManager::opened(bool entering) {
  // Nothing clears the outburst's flag, so every later exit through this door fires again.
  if (entering || !flags().WTF.DruboShouldBebehindTheDoorNow) return;
  invoke(&DoorWCManager::LastNight, 1.5);
  setActive(Druboy, true);
  flags().CharacterControler.StopW = true;
  play(punchSound);
}

void DoorWCManager::LastNight() {
  setActive(BlackImage, true);
  game().setAudioPaused(true);
  invoke(&DoorWCManager::FifthNight, 3.0);
}

void DoorWCManager::FifthNight() {
  showAdThenLoad(game(), scene::FifthNight);
  // The pause goes off with the load request; the load itself happens at the end of the frame.
  game().setAudioPaused(false);
}

}  // namespace dh::doors
