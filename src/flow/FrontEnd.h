// The way from launch to the first night: logo, main menu, intro, the direct-start button, and
// the two exits. Every scene change here asks for an interstitial advert without waiting for it.
#pragma once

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
// flags start fresh, as on the first launch, whatever an ending or a continued night left.
class MainMenuUi : public Script {
 public:
  void update() override;
};

// Scene keys: ContinueButton, NightName; ops Continue (the button). The menu's way back into
// the night of the player's checkpoint: the button shows only while there is one, with the
// night's name beside it.
class ContinueGame : public Script {
 public:
  void describe(Wiring& w) override;
  void start() override;
  void Continue();

  Ref<SceneObject> ContinueButton;
  Ref<TextLabel> NightName;
};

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
