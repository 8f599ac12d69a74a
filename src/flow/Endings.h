// Scenes that end on their own, and the way out of the hotel.
//
// FinishNightmare1: operation FinishNightMare1, called by the first nightmare's end animation.
// ExitAfterJumpscare, ExitAfterJumpscare1: operation Exit; they send the player back after a
// while (ReturnRows.h; ExitGame1 is of the same frame).
// EndingCard: Seconds; operation Leave. The card of every ending scene.
// ExitHotel: GoDRAYImage, GoDRAYImageAnim, GUDRAY, GodraySound, SpriteE, IsInside, IsDone,
// E_UiLocked, OpenDoors.
#pragma once

#include <string_view>

#include "core/Script.h"

namespace dh {

class FinishNightmare1 final : public Script {
 public:
  void describe(Wiring& w) override;
  void FinishNightMare1();
};

// A scene that sends the player back to a night after a fixed time of its own; nothing stops
// it. The rows (the jump-scare scenes and the fake exit's ending) are in ReturnRows.h.
struct TimedReturnRow {
  double delay;
  std::string_view backTo;
  const char* op;              // the name scene data may call the return by
  std::string_view logLine{};  // logged as the return goes off (empty: nothing)
};

class TimedReturn : public Script {
 public:
  explicit TimedReturn(const TimedReturnRow& row) : row_(row) {}

  void describe(Wiring& w) override;
  void start() override;
  void goBack();

 private:
  const TimedReturnRow& row_;
};

// The card an ending shows (its title and closing text are scene data): after `Seconds`, or
// once a key pressed on the card is let go, back to the main menu. It runs on real time, since
// an ending may come with the world frozen and silent (the lucky door's), and it leaves with
// time running and the sound on, as the game was at launch: the menu and the intro know no
// other way to start them again.
class EndingCard final : public Script {
 public:
  static constexpr float kKeyGraceSeconds = 1.0f;  // a key still down from the scare is no answer

  float Seconds = 10.0f;

  void describe(Wiring& w) override;
  void start() override;
  void update() override;
  void Leave();

 private:
  double shownAt_ = 0.0;
  bool keysUp_ = false;   // every key was up on the card, after the grace
  bool keyDown_ = false;  // then a key went down
  bool left_ = false;
};

// The hotel's exit doors: they let the player out only once Drubo has been killed at the desk,
// and that never wears off, so every later scene with these doors lets him out too.
class ExitHotel final : public Script {
 public:
  Ref<SceneObject> GoDRAYImage;
  Ref<Animator> GoDRAYImageAnim;
  Ref<SceneObject> GUDRAY;
  Ref<SoundSource> GodraySound;
  Ref<SceneObject> SpriteE;
  bool IsInside = false;
  bool IsDone = false;
  Ref<Animator> E_UiLocked;
  Ref<Animator> OpenDoors;

  void describe(Wiring& w) override;
  void start() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void update() override;
  void ExitGame();
};

}  // namespace dh
