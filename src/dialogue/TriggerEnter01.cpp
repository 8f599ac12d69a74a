#include "dialogue/TriggerEnter01.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

void TriggerEnter01::describe(Wiring& w) {
  w.field("txt", txt);
  w.field("intrectUI", intrectUI);
  w.field("DoorC", DoorC);
  w.field("ConUI", ConUI);
  w.op("conversation", &TriggerEnter01::conversation);
  w.op("Sure", &TriggerEnter01::Sure);
  w.op("Thanks", &TriggerEnter01::Thanks);
  w.op("FinishSpeach", &TriggerEnter01::FinishSpeach);
}

void TriggerEnter01::start() {
  setActive(DoorC, false);
  setActive(intrectUI, false);
  setActive(ConUI, false);
}

// Held, not pressed: walking in with E already down starts the talk on the first step inside,
// the hint shown and gone within that step.
void TriggerEnter01::onTriggerStay(Collider& other) {
  SceneObject* hint = intrectUI.get();
  if (!isPlayer(other) || !hint) return;
  hint->setActive(true);
  if (!input().held(Key::E)) return;
  hint->setActive(false);
  hint->destroy();  // the handle reads empty from now on: no second start this scene
  conversation();
}

// Leaving hides a hint still waiting; a talk under way goes on.
void TriggerEnter01::onTriggerExit(Collider& other) {
  if (isPlayer(other)) setActive(intrectUI, false);
}

void TriggerEnter01::conversation() {
  setText(txt, "Player: Hey...can I get a room for five nights please?...");
  setActive(ConUI, true);
  invoke(&TriggerEnter01::Sure, kLineSeconds);
}

void TriggerEnter01::Sure() {
  setText(txt, "Drubo: YEAH\u2026THERE IS AN EMPTY ROOM ON THE SECOND FLOOR!");
  invoke(&TriggerEnter01::Thanks, kLineSeconds);
}

void TriggerEnter01::Thanks() {
  setText(txt, "Player: Thanks");
  invoke(&TriggerEnter01::FinishSpeach, kThanksSeconds);
}

void TriggerEnter01::FinishSpeach() {
  setActive(DoorC, true);
  setActive(ConUI, false);
}

}  // namespace dh
