// The consent gate: asks once for advertising consent before the advert service starts, and
// remembers an acceptance under "gdpr". A refusal is not remembered, so the question comes back
// on the next start.
#pragma once

#include <string>

#include "core/Script.h"

namespace dh {

// Scene keys: GameCanvas, GdprCanvas, ResetGame, accepted, PrivacyUrl; ops AcceptBtn, close,
// OpenUrl (the consent screen's buttons).
class GdprScript : public Script {
 public:
  static constexpr const char* kConsentKey = "gdpr";
  static constexpr int kAccepted = 1;

  void describe(Wiring& w) override;
  void start() override;
  void AcceptBtn();
  void close();
  void OpenUrl();

  Ref<SceneObject> GameCanvas;  // the game's own interface, hidden while the question is up
  Ref<SceneObject> GdprCanvas;  // the consent screen
  bool ResetGame = false;       // erase every stored preference on start
  int accepted = 0;             // the stored answer as read on start; the buttons leave it
  // The privacy policy: a page of the data folder by name ("privacy.html"), or a web address.
  std::string PrivacyUrl;

 private:
  void showGame();
  void startAdsWithConsent();
};

}  // namespace dh
