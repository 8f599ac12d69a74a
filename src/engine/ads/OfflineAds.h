// The built-in advert service: no network. It records every call (and reports it to the
// trace); in a window the front end draws a house banner once it is shown and a short card for
// each interstitial. Nothing shows before initialize(), and nothing stops game time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Services.h"
#include "engine/ads/AdDisplay.h"

namespace dh::engine {

class OfflineAds final : public AdService, public AdDisplay {
 public:
  struct Call {
    std::string call;   // "consent", "initialize", "banner", "interstitial"
    std::string value;  // "true"/"false" for consent
  };

  void setConsent(bool granted) override;
  void initialize() override;
  void showBanner(bool top, bool smart) override;
  void showInterstitial() override;

  const std::vector<Call>& calls() const { return calls_; }
  int count(const std::string& call) const;
  bool initialized() const { return initialized_; }
  bool bannerVisible() const override { return initialized_ && banner_; }
  // Interstitials shown since initialize().
  int interstitialsShown() const override { return shown_; }
  void setListener(std::function<void(const Call&)> l) { listener_ = std::move(l); }

 private:
  void note(std::string call, std::string value = "");

  std::vector<Call> calls_;
  bool initialized_ = false;
  bool banner_ = false;
  int shown_ = 0;
  std::function<void(const Call&)> listener_;
};

}  // namespace dh::engine
