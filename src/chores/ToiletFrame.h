// A toilet: E in its volume uses it. The first two nights' toilets take the player out of the
// world for a six-second visit (a stand-in object shows in his place) and flush when he comes
// back; the quick one flushes at once. What using one unlocks is each toilet's own.
//
// Scene keys: player and ShitG (toilets with a visit), ToiletSound, E_UiLocked, IsInside, IsDone.
#pragma once

#include "core/Script.h"

namespace dh {

struct ToiletTraits {
  void (*onStart)(Flags&);
  bool hidesStandInOnStart = false;
  // Also needed before the toilet reacts to the player walking in (null: nothing more).
  bool (*mayEnter)(const Flags&) = nullptr;
  // A six-second visit out of the world; otherwise the toilet flushes on use.
  bool hasVisit = true;
  void (*onUse)(Flags&) = nullptr;     // written as the toilet is used
  void (*onFinish)(Flags&) = nullptr;  // written as the visit ends
};

class ToiletFrame : public Script {
 public:
  Ref<SceneObject> player;
  Ref<SceneObject> ShitG;
  Ref<SoundSource> ToiletSound;
  Ref<Animator> E_UiLocked;
  bool IsInside = false;
  bool IsDone = false;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  // The visit is over: the player is back and the toilet flushes.
  void FinishT();

 protected:
  explicit ToiletFrame(const ToiletTraits& traits) : traits_(traits) {}

 private:
  void use();
  void setPrompt(bool shown);
  void flush();

  const ToiletTraits& traits_;
};

// First night: lets the first bed accept the player, opens door 1 and silences the desk.
class Toilet final : public ToiletFrame {
 public:
  Toilet();
};

// Second night: only once the player has been told he needs it; the visit's end lets the bed
// accept him and opens door 1.
class Toilet2 final : public ToiletFrame {
 public:
  Toilet2();
};

// The quick toilet: no visit, usable while the story still allows it.
class Toilet3 final : public ToiletFrame {
 public:
  Toilet3();
};

// A sound that the toilet visit's scene data plays.
class ShitSound final : public Script {
 public:
  Ref<SoundSource> FartSFX;

  void describe(Wiring& w) override;
  void Fart() {
    if (FartSFX) FartSFX->play();
  }
};

}  // namespace dh
