#include "settings/Consent.h"

#include "core/Wired.h"

namespace dh {

namespace {}  // namespace

void GdprScript::describe(Wiring& w) {
  w.field("GameCanvas", GameCanvas);
  w.field("GdprCanvas", GdprCanvas);
  w.field("ResetGame", ResetGame);
  w.field("accepted", accepted);
  w.field("PrivacyUrl", PrivacyUrl);
  w.op("AcceptBtn", &GdprScript::AcceptBtn);
  w.op("close", &GdprScript::close);
  w.op("OpenUrl", &GdprScript::OpenUrl);
}

// Until the player answers, the advert service hears nothing from the gate: only a stored
// acceptance starts it here.
void GdprScript::start() {
  if (ResetGame) game().preferences().deleteAll();
  accepted = game().preferences().getInt(kConsentKey);
  if (accepted == kAccepted) {
    showGame();
    startAdsWithConsent();
  } else {
    setActive(GameCanvas, false);
    setActive(GdprCanvas, true);
  }
}

void GdprScript::AcceptBtn() {
  game().preferences().setInt(kConsentKey, kAccepted);
  showGame();
  startAdsWithConsent();
}

// Refusing stores nothing and asks for no banner.
void GdprScript::close() {
  showGame();
  game().ads().setConsent(false);
  game().ads().initialize();
}

// The address is scene data: the game's own page in the data folder, or a web address; the
// platform opens nothing else and never through a shell. The consent screen stays up.
void GdprScript::OpenUrl() { game().openUrl(PrivacyUrl); }

void GdprScript::showGame() {
  setActive(GameCanvas, true);
  setActive(GdprCanvas, false);
}

void GdprScript::startAdsWithConsent() {
  AdService& ads = game().ads();
  ads.setConsent(true);
  ads.initialize();
  ads.showBanner(/*top=*/true, /*smart=*/true);
}

}  // namespace dh
