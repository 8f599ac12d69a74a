// Services outside the scene: stored preferences, the advert service, and the night the player
// can continue from.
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

// The player's checkpoint: the engine writes one each time a night begins (in the player's own
// state folder, never in the preferences), so the game can be left and continued another day.
class Progress {
 public:
  virtual ~Progress() = default;
  // The night that can be continued; empty when there is no usable checkpoint.
  virtual std::string savedScene() = 0;
  // Puts back every flag as the night began and asks for its scene; false when there is none.
  virtual bool continueSaved() = 0;
  // The story is over, or the player chose to start again: nothing is left to continue.
  virtual void clear() = 0;
};

}  // namespace dh
