// The front end's own options screen: volumes, field of view, render scale, subtitles, look
// inversion and the window mode. It opens from a small button shown wherever the cursor is free (a
// menu, the pause screen) or with F10, sits above the scene's UI and takes every press while open.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Math.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/UiLayout.h"

namespace dh::frontend {

class OptionsMenu {
 public:
  enum class RowKind { Slider, Toggle, Button };
  struct RowView {
    std::string label;
    std::string value;  // "80%", "on"...
    RowKind kind = RowKind::Slider;
    UiBox box;              // the whole row
    UiBox control;          // the track, the check box or the button
    float fraction = 0.0f;  // slider position 0..1
    bool on = false;        // toggle state
  };

  explicit OptionsMenu(FrontendSettings& settings) : settings_(settings) {}

  void layout(float widthPx, float heightPx);
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // The first-start brightness screen: the brightness slider and Done under a symbol the
  // player makes barely visible. Closing it marks the brightness as chosen.
  void openBrightness();
  bool brightnessOnly() const { return open_ && brightnessOnly_; }
  // The symbol's square on the brightness screen.
  UiBox symbol() const;
  float brightness() const { return settings_.brightness; }
  // Keys while open: left/right move the first slider of the brightness screen by a step;
  // confirm closes it.
  void nudge(float steps);
  void confirm() { setOpen(false); }
  // The corner button that opens the screen.
  void setOpenerShown(bool shown) { openerShown_ = shown; }
  bool openerShown() const { return openerShown_ && !open_; }
  const UiBox& opener() const { return opener_; }
  // Window pixels kept free at the top (the advert banner): the corner button sits below them.
  void setTopInset(float px);
  const UiBox& panel() const { return panel_; }
  float scale() const { return scale_; }

  // True when the press is the menu's (while open, every press is).
  bool pointerDown(long id, Vec2 p);
  void pointerMove(long id, Vec2 p);
  bool pointerUp(long id, Vec2 p);

  std::vector<RowView> rows() const;
  // Set when a value changed since the last call; the window saves and applies it.
  bool takeChanged();

 private:
  struct Def {
    const char* label;
    RowKind kind;
    float FrontendSettings::*number;
    bool FrontendSettings::*flag;
    float lo, hi;
  };
  static const std::vector<Def>& defs();
  // Rows on screen, by position: every row, or the brightness screen's two.
  std::vector<size_t> shown() const;
  const Def& defAt(size_t pos) const { return defs()[shown()[pos]]; }
  UiBox rowBox(size_t pos) const;
  UiBox controlBox(size_t pos) const;
  void setFraction(size_t pos, float x);
  void setValue(const Def& d, float v);

  FrontendSettings& settings_;
  bool open_ = false, openerShown_ = false, changed_ = false, brightnessOnly_ = false;
  float scale_ = 1.0f, topInset_ = 0.0f;
  UiBox panel_, opener_;
  std::map<long, size_t> grabs_;  // pointer → row position
  std::map<long, bool> openerGrabs_;
};

}  // namespace dh::frontend
