// Services outside the scene: stored preferences and the advert service.
#pragma once

#include <string>
#include <string_view>

namespace dh {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual int getInt(std::string_view key) const = 0;  // 0 when absent
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void deleteAll() = 0;
};

// Fire and forget: the game never waits for an advert or reads a result.
class AdService {
 public:
  virtual ~AdService() = default;
  virtual void setConsent(bool granted) = 0;
  virtual void initialize() = 0;
  virtual void showBanner(bool top, bool smart) = 0;
  virtual void showInterstitial() = 0;
};

}  // namespace dh
