/*
 * Runs a paged options screen that edits the `FrontendSettings` it was given. Static tables
 * describe the rows, `shown` picks those of the current page, and a position in that list is the
 * index shared by layout, drawing, focus and pointer grabs. Keys and pointer releases both end in
 * `work`, while sliders change through `setValue`. Edits are written to the settings at once and
 * raise `changed_`, which `takeChanged` hands over and clears. `layout` has to run before the
 * boxes fit the window, and again when its size changes.
 */
#include "frontend/ui/OptionsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/ui/SettingControls.h"

namespace dh::frontend {

namespace {
// The panel keeps inside the 720 of the reference canvas, its foot row of buttons included:
// fifteen rows of 42 under the title.
constexpr float kPanelW = 720, kPanelH = 712, kRowH = 42, kTop = 70, kSide = 40;
// The brightness screen's rows sit under its symbol and the line that says what to do.
constexpr float kBrightnessTop = 400;
// In canvas units like the other sizes here, so it is multiplied by `scale_` where it is used.
constexpr float kTrackW = 300;
// The Controls screen's rows sit under the heads of its two columns.
constexpr float kControlsTop = 130, kCellW = 170, kCellGap = 14;
}  // namespace

// A slider needs its `number` and a toggle its `flag`, because `rows` and `work` dereference them
// by kind without a null check. Buttons stay together at the end of a table: `lineOf` takes only
// the trailing run of them as the foot line.
const std::vector<OptionsMenu::Def>& OptionsMenu::mainDefs() {
  using S = FrontendSettings;
  static const std::vector<Def> d = {
      {"Brightness", RowKind::Slider, &S::brightness, nullptr, kMinBrightness, kMaxBrightness},
      {"Master volume", RowKind::Slider, &S::masterVolume, nullptr, 0, 1},
      {"Music volume", RowKind::Slider, &S::musicVolume, nullptr, 0, 1},
      {"Effects volume", RowKind::Slider, &S::effectsVolume, nullptr, 0, 1},
      {"Voices volume", RowKind::Slider, &S::voicesVolume, nullptr, 0, 1},
      {"Field of view", RowKind::Slider, &S::fieldOfView, nullptr, kMinFieldOfView,
       kMaxFieldOfView},
      {"Render scale", RowKind::Slider, &S::renderScale, nullptr, kMinRenderScale, kMaxRenderScale},
      {"Subtitle size", RowKind::Slider, &S::subtitleScale, nullptr, kMinSubtitleScale,
       kMaxSubtitleScale},
      {"Subtitle backing", RowKind::Toggle, nullptr, &S::subtitleBox, 0, 1},
      {"Look sensitivity", RowKind::Slider, &S::lookSensitivity, nullptr, kMinLookSensitivity,
       kMaxLookSensitivity},
      {"Invert look", RowKind::Toggle, nullptr, &S::invertLook, 0, 1},
      {"Objective line", RowKind::Toggle, nullptr, &S::showObjective, 0, 1},
      {"Fullscreen", RowKind::Toggle, nullptr, &S::fullscreen, 0, 1},
      {"Vertical sync", RowKind::Toggle, nullptr, &S::vsync, 0, 1},
      {"Accessibility", RowKind::Button, nullptr, nullptr, 0, 1, Command::Access},
      {"Controls", RowKind::Button, nullptr, nullptr, 0, 1, Command::Controls},
      {"Done", RowKind::Button, nullptr, nullptr, 0, 1, Command::Done},
  };
  return d;
}

// The flash warning page takes the first entry of this table, so "Reduce flashing" has to stay in
// front.
const std::vector<OptionsMenu::Def>& OptionsMenu::accessDefs() {
  using S = FrontendSettings;
  static const std::vector<Def> d = {
      {"Reduce flashing", RowKind::Toggle, nullptr, &S::reduceFlashing, 0, 1},
      {"Press instead of hold", RowKind::Toggle, nullptr, &S::pressToHold, 0, 1},
      {"Camera sway", RowKind::Toggle, nullptr, &S::cameraSway, 0, 1},
      {"Vignette", RowKind::Toggle, nullptr, &S::vignette, 0, 1},
      {"Read menus aloud", RowKind::Toggle, nullptr, &S::readMenusAloud, 0, 1},
      {"Back", RowKind::Button, nullptr, nullptr, 0, 1, Command::Back},
  };
  return d;
}

const std::vector<OptionsMenu::Def>& OptionsMenu::controlDefs() {
  static const std::vector<Def> d = [] {
    std::vector<Def> out;
    // One row for each action in enum order, so a new `Action` gets its row here without a further
    // entry.
    for (size_t i = 0; i < kActionCount; ++i) {
      const auto a = static_cast<Action>(i);
      out.push_back({actionLabel(a), RowKind::Binding, nullptr, nullptr, 0, 1, Command::None, a});
    }
    out.push_back({"Reset to defaults", RowKind::Button, nullptr, nullptr, 0, 1, Command::Reset});
    out.push_back({"Back", RowKind::Button, nullptr, nullptr, 0, 1, Command::Back});
    return out;
  }();
  return d;
}

// Labels that stand in two tables, such as "Back", come out twice.
std::vector<std::string> OptionsMenu::spokenLabels() {
  std::vector<std::string> out;
  for (const auto* defs : {&mainDefs(), &accessDefs(), &controlDefs()})
    for (const Def& d : *defs) out.emplace_back(d.label);
  return out;
}

void OptionsMenu::layout(float w, float h) {
  scale_ = canvasScale(w, h);
  const float s = scale_;
  // Centred in the window: at scale 1 in 1280 by 720 the panel starts at x 280, y 4.
  panel_ = {(w - kPanelW * s) * 0.5f, (h - kPanelH * s) * 0.5f, kPanelW * s, kPanelH * s};
  opener_ = {16 * s, topInset_ + 16 * s, 150 * s, 44 * s};
}

void OptionsMenu::setTopInset(float px) {
  topInset_ = px;
  // The same sum as in `layout`, so the inset and the window size may arrive in either order.
  opener_.y = topInset_ + 16 * scale_;
}

// Closing is also where the first-start screens are ticked off. The first close of the brightness
// page marks it chosen and, if the flash warning has not been seen, turns to that page with
// `open_` still true, so a caller can't assume that `setOpen(false)` leaves the menu closed. The
// next close marks the warning as seen and does close it.
void OptionsMenu::setOpen(bool open) {
  if (!open && open_ && page_ == Page::Brightness && !settings_.brightnessChosen) {
    settings_.brightnessChosen = true;
    changed_ = true;
    // The warning about flashing follows the brightness screen, never over another screen.
    if (!settings_.flashWarningSeen) return showPage(Page::FlashWarning);
  }
  if (!open && open_ && page_ == Page::FlashWarning && !settings_.flashWarningSeen) {
    settings_.flashWarningSeen = true;
    changed_ = true;
  }
  open_ = open;
  showPage(Page::Main);
  // Comes after `showPage`, which would move an existing focus to row 0 instead of dropping it.
  focus_.reset();
}

void OptionsMenu::showPage(Page p) {
  page_ = p;
  // A wait or a grab belongs to the old page. `grabs_` holds row positions, which would point at
  // other rows, or past the end, on the new one.
  waiting_.reset();
  grabs_.clear();
  // A player who came by the keys keeps a focus on the new page, on its first row.
  if (focus_) focus_ = 0;
}

void OptionsMenu::openBrightness() {
  // `setOpen` turns to the main page, so the wanted page has to be set after it. The other three
  // openers follow the same order.
  setOpen(true);
  showPage(Page::Brightness);
}

void OptionsMenu::openControls() {
  setOpen(true);
  showPage(Page::Controls);
}

void OptionsMenu::openAccess() {
  setOpen(true);
  showPage(Page::Access);
}

void OptionsMenu::openFlashWarning() {
  setOpen(true);
  showPage(Page::FlashWarning);
}

// Built anew at each call from the current page. The pointers lead into the static tables, so they
// stay good after the page changes.
std::vector<const OptionsMenu::Def*> OptionsMenu::shown() const {
  std::vector<const Def*> out;
  if (page_ == Page::Controls) {
    for (const Def& d : controlDefs()) out.push_back(&d);
    return out;
  }
  if (page_ == Page::Access) {
    for (const Def& d : accessDefs()) out.push_back(&d);
    return out;
  }
  if (page_ == Page::FlashWarning) {
    out.push_back(&accessDefs().front());  // Reduce flashing
    for (const Def& d : mainDefs())
      if (d.command == Command::Done) out.push_back(&d);
    return out;
  }
  // The main page takes every row; the brightness page keeps only the brightness slider and Done.
  for (const Def& d : mainDefs())
    if (page_ == Page::Main || d.number == &FrontendSettings::brightness ||
        d.command == Command::Done)
      out.push_back(&d);
  return out;
}

size_t OptionsMenu::lineOf(size_t pos) const {
  const std::vector<const Def*> rows = shown();
  size_t firstButton = rows.size();
  while (firstButton > 0 && rows[firstButton - 1]->kind == RowKind::Button) --firstButton;
  return std::min(pos, firstButton);
}

UiBox OptionsMenu::symbol() const {
  const float s = scale_, side = 200 * s;
  return {panel_.x + (panel_.w - side) * 0.5f, panel_.y + 130 * s, side, side};
}

UiBox OptionsMenu::rowBox(size_t pos) const {
  const float s = scale_;
  const float top = page_ == Page::Brightness || page_ == Page::FlashWarning ? kBrightnessTop
                    : page_ == Page::Controls                                ? kControlsTop
                                                                             : kTop;
  return {panel_.x + kSide * s, panel_.y + (top + kRowH * static_cast<float>(lineOf(pos))) * s,
          panel_.w - 2 * kSide * s, kRowH * s};
}

UiBox OptionsMenu::buttonCell(size_t pos) const {
  const UiBox r = rowBox(pos);
  const float s = scale_;
  return {r.x + r.w - kCellW * s, r.y + 6 * s, kCellW * s, r.h - 12 * s};
}

UiBox OptionsMenu::hitBox(size_t pos) const {
  // The foot buttons have the same row box, so testing that would give every press there to the
  // first of them.
  return defAt(pos).kind == RowKind::Button ? controlBox(pos) : rowBox(pos);
}

UiBox OptionsMenu::controlBox(size_t pos) const {
  const UiBox r = rowBox(pos);
  const float s = scale_;
  switch (defAt(pos).kind) {
    case RowKind::Slider:
      // The track ends 90 units short of the row's right edge, in line with the toggle's box.
      return {r.x + r.w - (kTrackW + 90) * s, r.y + r.h * 0.5f - 12 * s, kTrackW * s, 24 * s};
    case RowKind::Toggle:
      return {r.x + r.w - 90 * s - 30 * s, r.y + r.h * 0.5f - 15 * s, 30 * s, 30 * s};
    case RowKind::Button: {
      // The buttons of the foot line split it evenly, each centred in its share.
      const size_t line = lineOf(pos), count = shown().size() - line;
      const float share = r.w / static_cast<float>(count);
      // With three buttons in a row of 640 each share is 213 and the button 193 wide. With two the
      // share is 320 and the cap of 240 applies.
      const float w = std::min(share - 20 * s, 240 * s);
      const float x = r.x + share * static_cast<float>(pos - line) + (share - w) * 0.5f;
      return {x, r.y + 8 * s, w, r.h - 4 * s};
    }
    case RowKind::Binding: {
      const UiBox b = buttonCell(pos);
      return {b.x - (kCellGap + kCellW) * s, b.y, b.w, b.h};
    }
  }
  return r;
}

std::vector<OptionsMenu::RowView> OptionsMenu::rows() const {
  std::vector<RowView> out;
  const std::vector<const Def*> at = shown();
  for (size_t pos = 0; pos < at.size(); ++pos) {
    const Def& d = *at[pos];
    RowView v;
    // An empty `focus_` equals no position, so no row is marked until the keys are used.
    v.focused = focus_ == pos;
    v.label = d.label;
    v.kind = d.kind;
    v.box = rowBox(pos);
    v.control = controlBox(pos);
    char text[32] = "";
    if (d.kind == RowKind::Slider) {
      const float x = settings_.*d.number;
      v.fraction = (x - d.lo) / (d.hi - d.lo);
      std::snprintf(text, sizeof text, "%s", settingText(d.number, x).c_str());
    } else if (d.kind == RowKind::Toggle) {
      v.on = settings_.*d.flag;
      std::snprintf(text, sizeof text, "%s", v.on ? "on" : "off");
    } else if (d.kind == RowKind::Binding) {
      v.value = keyName(settings_.bindings.key(d.action));
      v.button = buttonName(settings_.bindings.button(d.action));
      v.buttonCell = buttonCell(pos);
      v.waiting = waiting_ == d.action;
      v.fixed = !rebindable(d.action);
      // Pushed here because the shared end of the loop would overwrite the key's name with the
      // empty `text`.
      out.push_back(v);
      continue;
    }
    v.value = text;
    out.push_back(v);
  }
  return out;
}

void OptionsMenu::setFraction(size_t pos, float x) {
  const Def& d = defAt(pos);
  const UiBox c = controlBox(pos);
  // Clamping lets a drag run past either end of the track and hold the limit. The lower bound on
  // the width avoids a division by zero before there is a layout.
  const float t = std::clamp((x - c.x) / std::max(c.w, 1.0f), 0.0f, 1.0f);
  setValue(d, d.lo + t * (d.hi - d.lo));
}

void OptionsMenu::setValue(const Def& d, float v) {
  v = std::clamp(v, d.lo, d.hi);
  // Whole degrees and whole percent: nobody wants a volume of 73.4127%.
  v = d.number == &FrontendSettings::fieldOfView ? std::round(v) : std::round(v * 100) / 100;
  // Compared after rounding, so a drag within the same percent doesn't report a change.
  if (settings_.*d.number != v) {
    settings_.*d.number = v;
    changed_ = true;
  }
}

void OptionsMenu::nudge(float steps) {
  if (!open_ || waiting_) return;
  const Def& d = defAt(focus_.value_or(0));
  // One step is a 25th of the range: 0.04, or 4 percent, for a volume. Other kinds of row ignore
  // it.
  if (d.kind == RowKind::Slider) setValue(d, settings_.*d.number + steps * (d.hi - d.lo) / 25);
}

void OptionsMenu::navigate(int step) {
  if (!open_ || waiting_ || step == 0) return;
  const size_t count = shown().size();
  if (!focus_) {
    focus_ = 0;
    return;
  }
  // At either end the focus stays put.
  if (step < 0 && *focus_ > 0) --*focus_;
  if (step > 0 && *focus_ + 1 < count) ++*focus_;
}

void OptionsMenu::activate() {
  if (!open_ || waiting_) return;
  if (!focus_) {
    focus_ = 0;
    return;
  }
  work(*focus_);
}

void OptionsMenu::back() {
  if (waiting_) {
    waiting_.reset();
  } else if (page_ == Page::Controls || page_ == Page::Access) {
    const bool byKeys = focus_.has_value();
    // Read before `showPage` changes `page_`; it names the main page's button that led here.
    const Command came = page_ == Page::Controls ? Command::Controls : Command::Access;
    showPage(Page::Main);
    // Back on the options, the focus is where the player left them for the page.
    if (byKeys)
      for (size_t pos = 0; pos < shown().size(); ++pos)
        if (defAt(pos).command == came) focus_ = pos;
  } else {
    setOpen(false);
  }
}

void OptionsMenu::work(size_t pos) {
  // Refers to a static table entry, so it outlasts the page changes made below.
  const Def& d = defAt(pos);
  switch (d.kind) {
    // A slider has already been set by the press, the drag or `nudge`, so a release or a confirm
    // adds nothing.
    case RowKind::Slider:
      break;
    case RowKind::Toggle:
      settings_.*d.flag = !(settings_.*d.flag);
      changed_ = true;
      break;
    case RowKind::Binding:
      if (rebindable(d.action)) waiting_ = d.action;
      break;
    case RowKind::Button:
      switch (d.command) {
        case Command::Done:
          setOpen(false);
          break;
        case Command::Controls:
          showPage(Page::Controls);
          break;
        case Command::Access:
          showPage(Page::Access);
          break;
        case Command::Back:
          back();
          break;
        case Command::Reset:
          // Bindings already at their defaults raise no change, so nothing is saved for them.
          if (!(settings_.bindings == Bindings{})) {
            settings_.bindings = Bindings{};
            changed_ = true;
          }
          break;
        case Command::None:
          break;
      }
      break;
  }
}

void OptionsMenu::takeKey(PhysicalKey k) {
  if (!waitingForBinding()) return;
  if (k == PhysicalKey::Escape) {
    waiting_.reset();
  } else if (settings_.bindings.bindKey(*waiting_, k)) {
    waiting_.reset();
    changed_ = true;
  }
}

void OptionsMenu::takeButton(PadButton b) {
  if (!waitingForBinding()) return;
  // These three cancel before `bindButton` is asked, so a row can't be given them here.
  if (b == PadButton::East || b == PadButton::Back || b == PadButton::Start) {
    waiting_.reset();
  } else if (settings_.bindings.bindButton(*waiting_, b)) {
    waiting_.reset();
    changed_ = true;
  }
}

bool OptionsMenu::pointerDown(long id, Vec2 p) {
  if (!open_) {
    if (openerShown() && opener_.contains(p)) {
      // Only the grab is noted; the screen opens on release, if that is still over the button.
      openerGrabs_[id] = true;
      return true;
    }
    return false;
  }
  // A click anywhere is a change of mind about the key a row waits for.
  waiting_.reset();
  const size_t count = shown().size();
  for (size_t pos = 0; pos < count; ++pos) {
    if (!hitBox(pos).contains(p)) continue;
    // The grab ties this pointer to its row until release, so a slider keeps following it outside
    // the row.
    grabs_[id] = pos;
    if (defAt(pos).kind == RowKind::Slider) setFraction(pos, p.x);
    break;
  }
  return true;
}

void OptionsMenu::pointerMove(long id, Vec2 p) {
  // A pointer that pressed no row, or whose grab went with a page change, moves nothing.
  auto it = grabs_.find(id);
  if (it != grabs_.end() && defAt(it->second).kind == RowKind::Slider) setFraction(it->second, p.x);
}

bool OptionsMenu::pointerUp(long id, Vec2 p) {
  if (openerGrabs_.erase(id)) {
    if (opener_.contains(p)) setOpen(true);
    return true;
  }
  if (!open_) return false;
  auto it = grabs_.find(id);
  // The press was the menu's, so its release is too, even with no row under it.
  if (it == grabs_.end()) return true;
  const size_t row = it->second;
  // Erased before `work`, which may turn the page and clear `grabs_`, leaving `it` invalid.
  grabs_.erase(it);
  // Sliding off the row before letting go cancels the click.
  if (!hitBox(row).contains(p)) return true;
  work(row);
  return true;
}

bool OptionsMenu::takeChanged() {
  // Reading clears the flag, so each change is reported to one caller only.
  const bool c = changed_;
  changed_ = false;
  return c;
}

}  // namespace dh::frontend
