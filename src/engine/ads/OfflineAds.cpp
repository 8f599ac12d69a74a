/*
 * Each call that keeps state changes its flag or counter before it goes through note, so a
 * listener that looks back sees the new state.
 */
#include "engine/ads/OfflineAds.h"

#include <algorithm>

namespace dh::engine {

void OfflineAds::note(std::string call, std::string value) {
  calls_.push_back({std::move(call), std::move(value)});
  if (listener_) listener_(calls_.back());
}

void OfflineAds::setConsent(bool granted) { note("consent", granted ? "true" : "false"); }

void OfflineAds::initialize() {
  initialized_ = true;
  note("initialize");
}

void OfflineAds::showBanner(bool, bool) {
  banner_ = true;
  note("banner");
}

void OfflineAds::showInterstitial() {
  // Before initialize() the call is recorded but not counted as shown.
  if (initialized_) ++shown_;
  note("interstitial");
}

int OfflineAds::count(const std::string& call) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.call == call; }));
}

}  // namespace dh::engine
