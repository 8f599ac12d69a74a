// What a window shows of the advert service: whether its banner is up and how many
// interstitials it has shown, for the window to draw. A service that shows nothing on screen
// offers no display.
#pragma once

namespace dh::engine {

class AdDisplay {
 public:
  virtual ~AdDisplay() = default;
  virtual bool bannerVisible() const = 0;
  // Interstitials shown since the service started; the window shows a card for each new one.
  virtual int interstitialsShown() const = 0;
};

}  // namespace dh::engine
