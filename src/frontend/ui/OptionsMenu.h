// The front end's own options screen: volumes, field of view, render scale, subtitles, look
// inversion, the window mode, and a Controls screen for the keys and buttons. It opens from a
// small button shown wherever the cursor is free (a menu, the pause screen) or with F10, sits
// above the scene's UI and takes every press while open.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "frontend/ui/Bindings.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/UiLayout.h"

namespace dh::frontend {

class OptionsMenu {
 public:
  enum class RowKind { Slider, Toggle, Button, Binding };
  enum class Page { Main, Brightness, Controls, Access, FlashWarning };
  struct RowView {
    std::string label;
    std::string value;  // "80%", "on", the key of a binding row...
    RowKind kind = RowKind::Slider;
    UiBox box;              // the whole row
    UiBox control;          // the track, the check box or the button; a binding row's key
    float fraction = 0.0f;  // slider position 0..1
    bool on = false;        // toggle state
    // A binding row: its gamepad button and where it shows; whether the row waits for the
    // player's new key or button; whether it is Pause, whose keys stay.
    std::string button;
    UiBox buttonCell;
    bool waiting = false, fixed = false;
    bool focused = false;  // reached with the arrows or the d-pad
  };

  explicit OptionsMenu(FrontendSettings& settings) : settings_(settings) {}

  void layout(float widthPx, float heightPx);
  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // The first-start brightness screen: the brightness slider and Done under a symbol the
  // player makes barely visible. Closing it marks the brightness as chosen.
  void openBrightness();
  bool brightnessOnly() const { return open_ && page_ == Page::Brightness; }
  // The keys and buttons: a row for each action, Reset to defaults and Back.
  void openControls();
  bool controlsShown() const { return open_ && page_ == Page::Controls; }
  // What the game offers players who need it: flashing, held keys, the camera's motion.
  void openAccess();
  bool accessShown() const { return open_ && page_ == Page::Access; }
  // Shown once at first start, after the brightness screen: the game has flashing lights, and
  // the switch that reduces them. Closing it marks it seen.
  void openFlashWarning();
  bool flashWarningShown() const { return open_ && page_ == Page::FlashWarning; }
  // The symbol's square on the brightness screen.
  UiBox symbol() const;
  float brightness() const { return settings_.brightness; }
  // Keys while open: left/right move the focused slider by a step, or with none focused the
  // first one (the brightness screen's); confirm closes the screen.
  void nudge(float steps);
  void confirm() { setOpen(false); }
  // Up and down (-1, +1) move the focus between the rows; the first press only shows it.
  void navigate(int step);
  // Works the focused row as a click would: flips a toggle, presses a button, makes a binding
  // row wait. With no focus yet it shows the focus.
  void activate();
  // Escape or B: the Controls screen goes back to the options, the options close.
  void back();

  // While a binding row waits, the next key or button is its own: another action that had it
  // takes the row's old one. Escape, B and Back cancel the wait; a key or button that is not
  // the player's to bind (F10, Start...) is refused and the row keeps waiting, except Start,
  // which cancels as Escape does.
  bool waitingForBinding() const { return open_ && waiting_.has_value(); }
  void takeKey(PhysicalKey k);
  void takeButton(PadButton b);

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
  // Every row's and button's label on every page, for the menus read aloud.
  static std::vector<std::string> spokenLabels();
  // Set when a value changed since the last call; the window saves and applies it.
  bool takeChanged();

 private:
  enum class Command { None, Done, Controls, Access, Reset, Back };
  struct Def {
    const char* label;
    RowKind kind;
    float FrontendSettings::*number;
    bool FrontendSettings::*flag;
    float lo, hi;
    Command command = Command::None;
    Action action = Action::Count;
  };
  static const std::vector<Def>& mainDefs();
  static const std::vector<Def>& controlDefs();
  static const std::vector<Def>& accessDefs();
  // Rows on screen, by position: the options, the brightness screen's two, or the controls.
  std::vector<const Def*> shown() const;
  const Def& defAt(size_t pos) const { return *shown()[pos]; }
  // Where the row sits: the buttons at the foot share one row, side by side.
  size_t lineOf(size_t pos) const;
  UiBox rowBox(size_t pos) const;
  UiBox controlBox(size_t pos) const;
  UiBox buttonCell(size_t pos) const;
  // What a press must land on to work the row: a button's own box, any other row's box.
  UiBox hitBox(size_t pos) const;
  void setFraction(size_t pos, float x);
  void setValue(const Def& d, float v);
  void work(size_t pos);
  void showPage(Page p);

  FrontendSettings& settings_;
  bool open_ = false, openerShown_ = false, changed_ = false;
  Page page_ = Page::Main;
  std::optional<size_t> focus_;    // row position reached with the keys or the d-pad
  std::optional<Action> waiting_;  // the binding row waiting for its key or button
  float scale_ = 1.0f, topInset_ = 0.0f;
  UiBox panel_, opener_;
  std::map<long, size_t> grabs_;  // pointer → row position
  std::map<long, bool> openerGrabs_;
};

}  // namespace dh::frontend
