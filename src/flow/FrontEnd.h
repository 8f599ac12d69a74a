// The way from launch to the first night: logo, main menu, intro, the direct-start button, and
// the two exits. Every scene change here asks for an interstitial advert without waiting for it.
#pragma once

#include <string>
#include <string_view>

#include "core/Script.h"

namespace dh {

// Scene keys: ops Play (the logo's last animation event).
class LogoToMenu : public Script {
 public:
  void describe(Wiring& w) override;
  void Play();
};

// No scene keys. Any key or on-screen button held leaves the menu; the request repeats every
// frame the key stays down until the intro has replaced the menu. That is a new game: the
// flags start fresh, as on the first launch, whatever an ending or a continued night left. With
// a checkpoint stored the menu's buttons choose instead (Continue, or New game with its
// question), so that no stray key throws the player's night away.
class MainMenuUi : public Script {
 public:
  void update() override;
};

// Scene keys: ContinueButton, NightName, NewGameButton, StartButton, PressAnyKey, Question (the
// last four optional); ops Continue, NewGame (buttons). The menu's way back into the night of
// the player's checkpoint: while there is one, Continue shows with the night's name beside it,
// and New game (whose question names what would be lost) stands in for the direct start and the
// "press any key"; NewGame is the question's Yes.
class ContinueGame : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void Continue();
  void NewGame();

  Ref<SceneObject> ContinueButton;
  Ref<TextLabel> NightName;
  Ref<SceneObject> NewGameButton;
  Ref<SceneObject> StartButton;
  Ref<SceneObject> PressAnyKey;
  Ref<TextLabel> Question;
};

// The question before a new game over a checkpoint at `scene`.
std::string newGameQuestion(std::string_view scene);

// How the menu names a night the player can continue ("FirstNight" reads "The first night").
std::string_view nightTitle(std::string_view scene);

// Scene keys: CanSkip; ops aCANSKIPIT, nEXTsCENE (animation events of the intro).
class spaceToSkipFirstAnim : public Script {
 public:
  void describe(Wiring& w) override;
  void update() override;
  void aCANSKIPIT();
  void nEXTsCENE();

  bool CanSkip = false;  // raised by the intro's event; nothing reads it
};

// Scene keys: ops StartFirstNight (a button).
class Switchsceans : public Script {
 public:
  void describe(Wiring& w) override;
  void StartFirstNight();
};

// Scene keys: BadUI, GoodUI; ops ExitGameFake (the exit button), ExitGameA.
class ExitGame : public Script {
 public:
  static constexpr double kFakeExitSeconds = 2.5;

  void describe(Wiring& w) override;
  void ExitGameFake();
  void ExitGameA();

  Ref<SceneObject> BadUI;
  Ref<SceneObject> GoodUI;
};

// ExitGame1, which sends the player back to the first night a while after its scene starts, is a
// row of ReturnRows.h.

}  // namespace dh
