#include "chores/PictureFrame.h"

#include "core/Player.h"
#include "core/Wired.h"

namespace dh {

namespace {

constexpr float kDegreesPerPress = 2.0f;
// The press after this many reveals the key: 45 presses turn the picture by 90 degrees.
constexpr int kPressesBeforeKey = 44;

}  // namespace

void pictureFraim::describe(Wiring& w) {
  w.field("KeyPickUp", KeyPickUp);
  w.field("IsInside", IsInside);
  w.field("IsDone", IsDone);
  w.field("SpamNumber", SpamNumber);
  w.field("Picture", Picture);
  w.field("Key", Key);
  w.field("canPickUpKey", canPickUpKey);
  w.field("isComplitlyDone", isComplitlyDone);
}

void pictureFraim::start() { setActive(Key, false); }

void pictureFraim::onTriggerEnter(Collider& other) {
  if (isPlayer(other) && !IsInside) IsInside = true;
}

void pictureFraim::onTriggerExit(Collider& other) {
  if (!isPlayer(other)) return;
  IsInside = false;
  IsDone = false;
}

// Both steps read the same press, so the last turn, the key's reveal and its taking are one
// frame and the key is never seen lying free.
void pictureFraim::update() {
  if (!IsInside) return;
  const bool pressed = input().pressed(dh::Key::E);
  if (pressed && !IsDone && !isComplitlyDone && !canPickUpKey) {
    ++SpamNumber;
    if (SceneObject* p = Picture.get()) p->rotateLocal({1, 0, 0}, kDegreesPerPress);
    if (SpamNumber > kPressesBeforeKey) {
      log("Drop A KEY");
      setActive(Key, true);
      canPickUpKey = true;
    }
  }
  if (pressed && canPickUpKey && !IsDone && !isComplitlyDone) {
    flags().pictureFraim.HasKey = true;
    play(KeyPickUp);
    if (SceneObject* k = Key.get()) k->destroy();
    IsDone = true;
    isComplitlyDone = true;
  }
}

}  // namespace dh
