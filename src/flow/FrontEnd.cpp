#include "flow/FrontEnd.h"

#include "core/Wired.h"

#include "core/SceneNames.h"

namespace dh {

namespace {

struct NightTitle {
  std::string_view scene, title;
};
constexpr NightTitle kNightTitles[] = {
    {scene::FirstNight, "The first night"},  {scene::SecondNight, "The second night"},
    {scene::ThirdNight, "The third night"},  {scene::ThirdMIDNight, "The third night, at midnight"},
    {scene::ForthNight, "The fourth night"}, {scene::FifthNight, "The fifth night"},
};

}  // namespace

std::string_view nightTitle(std::string_view scene) {
  for (const auto& n : kNightTitles)
    if (n.scene == scene) return n.title;
  return scene;
}

void LogoToMenu::describe(Wiring& w) { w.op("Play", &LogoToMenu::Play); }

void LogoToMenu::Play() { showAdThenLoad(game(), scene::MainMenu); }

std::string newGameQuestion(std::string_view scene) {
  std::string night(nightTitle(scene));
  if (!night.empty() && night[0] >= 'A' && night[0] <= 'Z') night[0] = char(night[0] - 'A' + 'a');
  return "Start a new game? Your progress at " + night + " will be lost.";
}

void MainMenuUi::update() {
  if (!input().anyHeld() || !game().progress().savedScene().empty()) return;
  flags() = Flags{};
  showAdThenLoad(game(), scene::StartAnimation);
}

void ContinueGame::describe(Wiring& w) {
  w.field("ContinueButton", ContinueButton);
  w.field("NightName", NightName);
  w.optional("NewGameButton", NewGameButton);
  w.optional("StartButton", StartButton);
  w.optional("PressAnyKey", PressAnyKey);
  w.optional("Question", Question);
  w.op("Continue", &ContinueGame::Continue);
  w.op("NewGame", &ContinueGame::NewGame);
}

void ContinueGame::start() {
  const std::string night = game().progress().savedScene();
  const bool saved = !night.empty();
  setActive(ContinueButton, saved);
  setActive(NewGameButton, saved);
  setActive(StartButton, !saved);
  setActive(PressAnyKey, !saved);
  setText(NightName, saved ? nightTitle(night) : std::string_view());
  setText(Question, saved ? newGameQuestion(night) : std::string());
}

void ContinueGame::Continue() {
  if (game().progress().savedScene().empty()) return;
  requestInterstitial();
  game().progress().continueSaved();
}

// The question's Yes: the checkpoint goes at once (the player has said so), and the story
// starts from the intro as on a first launch.
void ContinueGame::NewGame() {
  game().progress().clear();
  flags() = Flags{};
  showAdThenLoad(game(), scene::StartAnimation);
}

void spaceToSkipFirstAnim::describe(Wiring& w) {
  w.field("CanSkip", CanSkip);
  w.op("aCANSKIPIT", &spaceToSkipFirstAnim::aCANSKIPIT);
  w.op("nEXTsCENE", &spaceToSkipFirstAnim::nEXTsCENE);
}

// The skip asks for its advert after the load, unlike every other change of scene; the load
// only happens at the end of the frame, so the advert still covers the first night's start.
void spaceToSkipFirstAnim::update() {
  if (!input().held(Key::Space)) return;
  loadThenShowAd(game(), scene::FirstNight);
}

void spaceToSkipFirstAnim::aCANSKIPIT() { CanSkip = true; }

// The intro's own end asks for two adverts back to back.
void spaceToSkipFirstAnim::nEXTsCENE() {
  requestInterstitial();
  showAdThenLoad(game(), scene::FirstNight);
}

void Switchsceans::describe(Wiring& w) { w.op("StartFirstNight", &Switchsceans::StartFirstNight); }

// A start from the menu is a new game too, so an ending's return leaves nothing behind.
void Switchsceans::StartFirstNight() {
  flags() = Flags{};
  showAdThenLoad(game(), scene::FirstNight);
}

void ExitGame::describe(Wiring& w) {
  w.field("BadUI", BadUI);
  w.field("GoodUI", GoodUI);
  w.op("ExitGameFake", &ExitGame::ExitGameFake);
  w.op("ExitGameA", &ExitGame::ExitGameA);
}

// The "bad" screen stays up for a moment of game time before the game really ends.
void ExitGame::ExitGameFake() {
  setActive(BadUI, true);
  setActive(GoodUI, false);
  invoke(&ExitGame::ExitGameA, kFakeExitSeconds);
}

// Quit only ends the loop after this frame, so hiding the screen afterwards still happens.
void ExitGame::ExitGameA() {
  game().quit();
  setActive(BadUI, false);
}

}  // namespace dh
