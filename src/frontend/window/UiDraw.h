// Drawing the 2D layers over the scene: the scene's own UI, the on-screen touch controls, the
// house adverts and the options screen.
#pragma once

#include <string>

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
class StoryLines;
struct StoryShown;
struct FrontendSettings;
struct PromptCaption;

// `focus`, when given, outlines the control a gamepad or the keyboard has reached; `prompt`,
// when given, is what the interaction prompt says (texts under the Prompt role). Without
// `crosshair` the HUD's aiming dot (its object named Crosshair) is left out: a stand-in view.
void drawSceneUi(Renderer& r, const UiLayout& layout, const UiPointer& pointer,
                 const FrontendSettings& settings, const UiFocus* focus = nullptr,
                 const PromptCaption* prompt = nullptr, int qualityLevel = -1,
                 bool crosshair = true);
// The title card in the middle of the screen and the objective line at the top left.
// A line for the player at the foot of the screen, over everything but the options.
void drawNotice(Renderer& r, const std::string& text, float w, float h);

void drawStoryLines(Renderer& r, const StoryLines& story, const StoryShown& shown, float widthPx,
                    float heightPx);
void drawTouchControls(Renderer& r, const TouchControls& touch);
void drawOptions(Renderer& r, const OptionsMenu& menu);

// The advert service's house banner and, only when asked for (a look at their layout), a short
// card for each interstitial. Interstitials are the advert service's own matter: the offline
// stand-in records every request and shows nothing over the game. Neither stops the game; a
// press on a card closes it early and is the card's alone.
class AdOverlay {
 public:
  void setShowCards(bool show) { showCards_ = show; }
  // The banner keeps to the menus: during play it is not drawn, whatever the service says.
  void setInPlay(bool inPlay) { inPlay_ = inPlay; }
  // The banner's height in window pixels (0 while none shows): what sits at the top moves below.
  float bannerHeight() const;
  // How long an interstitial card stays up, in real seconds.
  static constexpr double kCardSeconds = 2.5;

  void update(const engine::AdDisplay* ads, double realNow, float widthPx, float heightPx);
  bool pointerDown(Vec2 p);
  void draw(Renderer& r, float widthPx, float heightPx) const;

 private:
  bool banner_ = false, showCards_ = false, inPlay_ = false;
  int seen_ = 0;
  double cardUntil_ = -1.0, now_ = 0.0;
  float scale_ = 1.0f;
  float cardX_ = 0, cardY_ = 0, cardW_ = 0, cardH_ = 0;
};

}  // namespace dh::frontend
