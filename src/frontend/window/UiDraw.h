// Drawing the 2D layers over the scene: the scene's own UI, the on-screen touch controls, the
// house adverts and the options screen.
#pragma once

#include "core/Math.h"

namespace dh::engine {
class AdDisplay;
}

namespace dh::frontend {

class Renderer;
class UiLayout;
class UiPointer;
class UiFocus;
class TouchControls;
class OptionsMenu;
struct FrontendSettings;

// `focus`, when given, outlines the control a gamepad or the keyboard has reached.
void drawSceneUi(Renderer& r, const UiLayout& layout, const UiPointer& pointer,
                 const FrontendSettings& settings, const UiFocus* focus = nullptr);
void drawTouchControls(Renderer& r, const TouchControls& touch);
void drawOptions(Renderer& r, const OptionsMenu& menu);

// The advert service's house banner and a short card for each interstitial. Neither
// stops the game; a press on the card closes it early and is the card's alone.
class AdOverlay {
 public:
  // How long an interstitial card stays up, in real seconds.
  static constexpr double kCardSeconds = 2.5;

  void update(const engine::AdDisplay* ads, double realNow, float widthPx, float heightPx);
  bool pointerDown(Vec2 p);
  void draw(Renderer& r, float widthPx, float heightPx) const;

 private:
  bool banner_ = false;
  int seen_ = 0;
  double cardUntil_ = -1.0, now_ = 0.0;
  float scale_ = 1.0f;
  float cardX_ = 0, cardY_ = 0, cardW_ = 0, cardH_ = 0;
};

}  // namespace dh::frontend
