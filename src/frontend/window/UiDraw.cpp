/*
 * Paints the flat layers over the scene by sending boxes, discs, rings and text straight to the
 * Renderer, so whatever is drawn later lies on top. drawSceneUi walks the layout's nodes in order
 * and hands each to the helper for its kind; speaker names wait for a second pass, because their
 * place depends on where the subtitle text landed. The other layers take their pixel sizes from a
 * canvas, menu or widget scale. AdOverlay alone keeps state: update() fixes the time and the
 * card's place, which pointerDown() and draw() then read.
 */
#include "frontend/window/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Builtins.h"
#include "engine/ads/AdDisplay.h"
#include "frontend/input/TouchControls.h"
#include "frontend/render/Renderer.h"
#include "frontend/ui/FrontendSettings.h"
#include "frontend/ui/OptionsMenu.h"
#include "frontend/ui/PromptView.h"
#include "frontend/ui/SettingControls.h"
#include "frontend/ui/StoryLines.h"
#include "frontend/ui/UiFocus.h"
#include "frontend/ui/UiLayout.h"
#include "frontend/ui/UiPointer.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

TextAlignment toAlignment(TextAlign a) {
  return a == TextAlign::Left    ? TextAlignment::Left
         : a == TextAlign::Right ? TextAlignment::Right
                                 : TextAlignment::Center;
}

// Brightness as the eye weighs it, 0 to 1 for colours in that range; it picks label colours and
// the direction of a hover's shading.
float luminance(Vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Readable on the control's own colour.
Vec4 labelOn(Vec4 background) {
  // The lit quality button (0.85, 0.8, 0.7) comes to about 0.80, so its label is dark.
  return luminance(background) > 0.55f ? Vec4(0.08f, 0.08f, 0.1f, 1) : Vec4(0.95f, 0.95f, 0.95f, 1);
}

// Alpha is left alone, so a faded control stays as faded when shaded. The clamp holds bright
// channels: 0.9 by 1.35 gives 1, not 1.215.
Vec4 shade(Vec4 c, float by) { return {glm::clamp(Vec3(c) * by, Vec3(0), Vec3(1)), c.a}; }

// A speaker's name: a subtitle text with no box of its own. Drawn after its line, just above
// the text the line took, so a line that wraps at a large size never covers it.
bool isSpeakerName(const UiNode& n) {
  // The kind is tested before the cast, which is valid for a Text alone.
  return n.subtitle && n.kind == UiKind::Text && !static_cast<const Text*>(n.element)->box;
}

// Returns the box the text really took, which places the press hint and the speaker's name; a
// hidden prompt returns an empty one. A prompt node drawn without a caption falls through and
// shows its own text.
UiBox drawText(Renderer& r, const UiNode& n, const Text& t, float scale, const FrontendSettings& s,
               const PromptCaption* prompt) {
  float size = t.fontSize * scale;
  if (n.prompt && prompt) {
    // The scripts fade the prompt in and out; what it says, and whether the player faces what
    // it is for, is the front end's.
    if (!prompt->shown || prompt->text.empty()) return {};
    // The caption is drawn as it was given: the subtitle size and the key substitution below are
    // for the other texts.
    return r.drawText(prompt->text, n.box, size, toAlignment(t.align), t.color,
                      t.box ? 0.6f : 0.0f);
  }
  float backing = 0.0f;
  if (n.subtitle) {
    size *= s.subtitleScale;
    if (s.subtitleBox) backing = 0.6f;
  }
  UiBox box = n.box;
  if (n.subtitle && s.subtitleScale > 1.0f && t.box) {
    // Bigger lines get room to wrap at the same width, growing the box upwards: its foot stays
    // where the screen's edge allows it.
    const float grow = box.h * (s.subtitleScale - 1.0f);
    // At a scale of 1.5 a box at y 600, 100 high, becomes y 550, 150 high: the foot stays at 700.
    box.y -= grow;
    box.h += grow;
  }
  const InputDevice device = prompt ? prompt->device : InputDevice::Keyboard;
  // The words are settled before measuring, since a key's name can change how the line wraps.
  const std::string shown =
      withBoundKeys(withHoldWord(t.text(), s.pressToHold), s.bindings, device);
  if (n.subtitle && t.box) {
    // However many rows a long line takes at the player's size, it grows upwards from its foot
    // rather than running off the bottom of a narrow screen.
    const float need = r.measureText(shown, size, box.w).y + size * 0.4f;
    if (need > box.h) {
      // With the foot at 700 and 160 needed, the top moves to 540. A text taller than the space
      // above its foot starts at 0 and reaches below it instead.
      box.y = std::max(0.0f, box.y + box.h - need);
      box.h = need;
    }
  }
  const UiBox took = r.drawText(shown, box, size, toAlignment(t.align), t.color, backing);
  // A line that waits for a press says which, small, above its right end.
  if (n.subtitle && took.h > 0) {
    const SubtitleRole* role = nullptr;
    // Climbs from the text's own object to the nearest one with the role; the cast turns null,
    // ending the climb, when a parent is missing or is no Object.
    for (const Object* o = n.object; o && !role; o = dynamic_cast<const Object*>(o->parent()))
      role = o->component<SubtitleRole>();
    const std::string key = role ? boundKey(role->next, s.bindings, device) : std::string();
    if (!key.empty()) {
      const float hs = 20.0f * scale;
      // At scale 1 the hint's box starts 34 above the text and is 30 high, leaving a gap of 4. Its
      // alpha follows the line's, so both fade together.
      r.drawText(key + " \u25B8",
                 {took.x + took.w - 140 * scale, took.y - hs * 1.7f, 140 * scale, hs * 1.5f}, hs,
                 TextAlignment::Right, t.color * Vec4(1, 1, 1, 0.9f));
    }
  }
  return took;
}

// A lineTop of 0 means that no line was drawn for this speaker, and the name then keeps the place
// the layout gave it.
void drawSpeakerName(Renderer& r, const UiNode& n, const Text& t, float scale,
                     const FrontendSettings& s, float lineTop) {
  const float size = t.fontSize * scale * s.subtitleScale;
  UiBox box = n.box;
  // The layout's box knows nothing of the player's subtitle size: at 30 pixels and a scale of 1.5
  // the name needs 58.5.
  box.h = std::max(box.h, size * 1.3f);
  // The name sits on the line's text, whatever size it is drawn at.
  if (lineTop > 0) box.y = lineTop - box.h - 4 * scale;
  r.drawText(t.text(), box, size, toAlignment(t.align), t.color,
             s.subtitleBox ? kSubtitleNameBacking : 0.0f);
}

// The fill is settled first, selection and then press or hover, because the underline takes its
// alpha from it and the label both its alpha and its contrast.
void drawButton(Renderer& r, const UiNode& n, const Button& b, const UiPointer& p, int quality) {
  Vec4 bg = b.color;
  // The quality in use is lit and underlined, the other stays plain.
  const bool selected = b.quality >= 0 && b.quality == quality;
  if (selected) bg = Vec4(0.85f, 0.8f, 0.7f, bg.a);
  // A press outranks a hover. Hovering darkens a light button and brightens a dark one, so the
  // change shows on either.
  if (p.pressed(&b))
    bg = shade(bg, 0.75f);
  else if (p.hovered() == &b)
    bg = shade(bg, luminance(bg) > 0.5f ? 0.88f : 1.35f);
  r.drawBox(n.box, bg, n.box.h * 0.18f);
  if (selected)
    r.drawBox(
        {n.box.x + n.box.w * 0.2f, n.box.y + n.box.h * 0.82f, n.box.w * 0.6f, n.box.h * 0.07f},
        {0.45f, 0.1f, 0.08f, bg.a});
  if (!b.label.empty())
    r.drawText(b.label, n.box, n.box.h * 0.45f, TextAlignment::Center,
               labelOn(bg) * Vec4(1, 1, 1, bg.a));
}

void drawToggle(Renderer& r, const UiNode& n, const ToggleComponent& t, const UiPointer& p) {
  // The mark is 0.8 of the row's height, with that height capped at 40 pixels: 30 gives 24, and 60
  // gives 32. The inner max keeps a row of no height from dividing by zero.
  const float side = std::min(n.box.h, 40.0f * (n.box.h / std::max(n.box.h, 1.0f))) * 0.8f;
  const UiBox check{n.box.x, n.box.y + (n.box.h - side) * 0.5f, side, side};
  Vec4 c = t.color;
  // The ring, the dot and the label share this colour, so a hover brightens all three.
  if (p.hovered() == &t) c = shade(c, 1.2f);
  r.drawBox(check, {0, 0, 0, 0.55f * c.a}, side * 0.2f);
  r.drawRing({check.x + side / 2, check.y + side / 2}, side * 0.5f, std::max(1.5f, side * 0.08f),
             c);
  if (t.value()) r.drawDisc({check.x + side / 2, check.y + side / 2}, side * 0.3f, c);
  if (!t.label.empty()) {
    // The label starts 1.4 marks from the left edge, which leaves a gap of 0.4 of a mark.
    const UiBox text{check.x + side * 1.4f, n.box.y, n.box.w - side * 1.4f, n.box.h};
    r.drawText(t.label, text, std::min(n.box.h * 0.55f, side * 0.9f), TextAlignment::Left, c);
  }
}

void drawSlider(Renderer& r, const UiNode& n, const SliderComponent& s,
                const FrontendSettings& settings) {
  const float range = s.maxValue - s.minValue;
  // The filled share of the track: 1.0 between 0.5 and 2.5 gives 0.25. Equal limits give 0 rather
  // than a division by zero, and a value outside them stops at an end.
  const float f = range != 0 ? std::clamp((s.value() - s.minValue) / range, 0.0f, 1.0f) : 0.0f;
  // Under 30 pixels there is no room for words, so the label is dropped and the track is centred
  // and thicker. At 40 pixels a labelled track is 4.8 thick, an unlabelled one 8.8.
  const bool labelled = !s.label.empty() && n.box.h >= 30;
  const float trackY = labelled ? n.box.y + n.box.h * 0.72f : n.box.y + n.box.h * 0.5f;
  const float thick = std::max(4.0f, n.box.h * (labelled ? 0.12f : 0.22f));
  const UiBox track{n.box.x, trackY - thick / 2, n.box.w, thick};
  r.drawBox(track, {0, 0, 0, 0.55f * s.color.a}, thick / 2);
  r.drawBox({track.x, track.y, track.w * f, track.h}, s.color * Vec4(0.8f, 0.8f, 0.8f, 1),
            thick / 2);
  // The knob is centred on the end of the fill, so at either limit half of it hangs past the
  // track.
  r.drawDisc({track.x + track.w * f, trackY}, thick * 1.4f, s.color);
  if (labelled) {
    const UiBox text{n.box.x, n.box.y, n.box.w, n.box.h * 0.5f};
    r.drawText(s.label, text, n.box.h * 0.3f, TextAlignment::Left, s.color);
    // One of the player's settings says its value as the options screen does.
    if (const NumberSetting* def = numberSetting(s.setting))
      r.drawText(settingText(def->value, settings.*def->value), text, n.box.h * 0.3f,
                 TextAlignment::Right, s.color);
  }
}

// A frame just outside the box, drawn on top so a control under a panel still shows it.
void drawFocusOutline(Renderer& r, const UiBox& b, float scale) {
  // The gap equals the thickness: at scale 1 both are 3, so the frame starts 6 pixels outside the
  // box and a width of 100 becomes 112.
  const float t = std::max(2.0f, 3.0f * scale), gap = t;
  const Vec4 c{1.0f, 0.84f, 0.35f, 0.95f};
  const float x0 = b.x - gap - t, y0 = b.y - gap - t;
  const float w = b.w + 2 * (gap + t), h = b.h + 2 * (gap + t);
  r.drawBox({x0, y0, w, t}, c);
  r.drawBox({x0, y0 + h - t, w, t}, c);
  // The sides run between the top and bottom bars; overlapping them would blend the slightly
  // transparent corners twice.
  r.drawBox({x0, y0 + t, t, h - 2 * t}, c);
  r.drawBox({x0 + w - t, y0 + t, t, h - 2 * t}, c);
}

}  // namespace

// Nodes are painted in the layout's order, the names after them and the focus outline last.
void drawSceneUi(Renderer& r, const UiLayout& layout, const UiPointer& pointer,
                 const FrontendSettings& settings, const UiFocus* focus,
                 const PromptCaption* prompt, int qualityLevel, bool crosshair) {
  std::vector<const UiNode*> names;
  std::vector<std::pair<const void*, float>> lineTops;  // group → top of its line's text
  for (const UiNode& n : layout.nodes()) {
    if (!crosshair && n.object->name() == "Crosshair") continue;
    if (isSpeakerName(n)) {
      names.push_back(&n);
      continue;
    }
    // The casts below are unchecked: they rely on each node's kind matching its element's real
    // type.
    switch (n.kind) {
      case UiKind::Panel:
      case UiKind::Image:
        r.drawBox(n.box, n.element->color);
        break;
      case UiKind::Text: {
        const UiBox took =
            drawText(r, n, *static_cast<const Text*>(n.element), layout.scale(), settings, prompt);
        // Records the top of the text as drawn, after any growth or wrapping, under the parent it
        // shares with the speaker's name. A line that took no height is left out, so no name is
        // moved to it.
        if (n.subtitle && took.h > 0) lineTops.emplace_back(n.object->parent(), took.y);
        break;
      }
      case UiKind::Button:
        drawButton(r, n, *static_cast<const Button*>(n.element), pointer, qualityLevel);
        break;
      case UiKind::Toggle:
        drawToggle(r, n, *static_cast<const ToggleComponent*>(n.element), pointer);
        break;
      case UiKind::Slider:
        drawSlider(r, n, *static_cast<const SliderComponent*>(n.element), settings);
        break;
    }
  }
  // Matches each name to a line by their common parent; if several lines share it, the last one
  // drawn decides.
  for (const UiNode* n : names) {
    float top = 0;
    for (const auto& [group, y] : lineTops)
      if (group == n->object->parent()) top = y;
    drawSpeakerName(r, *n, *static_cast<const Text*>(n->element), layout.scale(), settings, top);
  }
  if (const UiNode* f = focus ? focus->focusedNode() : nullptr)
    drawFocusOutline(r, f->box, layout.scale());
}

void drawNotice(Renderer& r, const std::string& text, float w, float h) {
  const float s = canvasScale(w, h);
  // In scaled units the text has 40 to either side and runs from 150 to 40 above the foot of the
  // screen.
  r.drawText(text, {40 * s, h - 150 * s, w - 80 * s, 110 * s}, 24 * s, TextAlignment::Center,
             {1.0f, 0.95f, 0.85f, 1.0f}, 0.85f);
}

// The title and the objective fade apart, each by its own alpha, and one at zero is not drawn.
void drawStoryLines(Renderer& r, const StoryLines& story, const StoryShown& shown, float w,
                    float h) {
  const float s = canvasScale(w, h);
  if (const float a = shown.title; a > 0) {
    // High on the screen: the middle is where Drubo stands at his desk and the prompt shows.
    const UiBox card{0, h * 0.18f - 60 * s, w, 120 * s};
    r.drawText(story.title(), card, 64 * s, TextAlignment::Center, {0.92f, 0.88f, 0.8f, a}, 0.0f);
  }
  // On top the line gets 60% of the width; placed low it has the whole width less its margins.
  const float a = shown.objective;
  if (a <= 0) return;
  // Paused, the line sits low on the screen, clear of the pause menu's buttons.
  const UiBox line = shown.objectiveLow ? UiBox{40 * s, h - 90 * s, w - 80 * s, 50 * s}
                                        : UiBox{40 * s, 90 * s, w * 0.6f, 50 * s};
  // On a near-opaque backing the line reads against the brightest lamp behind it.
  r.drawText(story.objective(), line, 26 * s, TextAlignment::Left, {0.97f, 0.95f, 0.9f, a}, 0.7f);
}

void drawTouchControls(Renderer& r, const TouchControls& touch) {
  // Widgets are painted in list order, so a knob has to come after its stick to lie on top of it.
  for (const TouchWidget& w : touch.widgets()) {
    const float a = w.pressed ? 0.55f : 0.3f;
    switch (w.shape) {
      case TouchWidget::Shape::Stick:
        r.drawDisc(w.center, w.radius, {0, 0, 0, 0.25f});
        r.drawRing(w.center, w.radius, std::max(2.0f, w.radius * 0.04f), {1, 1, 1, 0.35f});
        break;
      case TouchWidget::Shape::Knob:
        r.drawDisc(w.center, w.radius, {1, 1, 1, a});
        break;
      case TouchWidget::Shape::Button:
        // Pressing raises the disc's alpha from 0.24 to 0.44 and the ring's from 0.5 to 0.75; the
        // label stays as it is.
        r.drawDisc(w.center, w.radius, {0, 0, 0, a * 0.8f});
        r.drawRing(w.center, w.radius, std::max(2.0f, w.radius * 0.06f), {1, 1, 1, a + 0.2f});
        r.drawText(w.label,
                   {w.center.x - w.radius, w.center.y - w.radius, w.radius * 2, w.radius * 2},
                   w.radius * 0.6f, TextAlignment::Center, {1, 1, 1, 0.85f});
        break;
    }
  }
}

namespace {

// The Controls screen's column heads and the line that says what to do.
void drawControlsFrame(Renderer& r, const OptionsMenu& menu,
                       const std::vector<OptionsMenu::RowView>& rows) {
  const float s = menu.scale();
  const UiBox& p = menu.panel();
  const Vec4 head{0.7f, 0.7f, 0.7f, 1};
  std::string hint = "Choose an action, then press its new key or button";
  // A row waiting for a key replaces the general hint, so the hint is drawn after the loop.
  for (const auto& row : rows) {
    if (row.kind != OptionsMenu::RowKind::Binding) continue;
    if (row.waiting)
      hint = "Press a key or a button for \u201c" + row.label + "\u201d; Escape or B cancels";
    // Comparing addresses works because the loop refers to the vector's own elements. The heads
    // are drawn once, and only if the first row is a binding.
    if (&row != &rows.front()) continue;
    const float y = row.box.y - 34 * s;
    r.drawText("Keyboard", {row.control.x, y, row.control.w, 32 * s}, 18 * s, TextAlignment::Center,
               head);
    r.drawText("Gamepad", {row.buttonCell.x, y, row.buttonCell.w, 32 * s}, 18 * s,
               TextAlignment::Center, head);
  }
  r.drawText(hint, {p.x, p.y + 64 * s, p.w, 30 * s}, 19 * s, TextAlignment::Center,
             {0.8f, 0.8f, 0.8f, 1});
  r.drawText("Escape and Start always pause; the arrows and the d-pad walk unless bound",
             {p.x, rows.back().box.y + rows.back().box.h + 24 * s, p.w, 30 * s}, 17 * s,
             TextAlignment::Center, {0.6f, 0.6f, 0.6f, 1});
}

}  // namespace

// The opener is drawn even while the menu is closed; the rest goes from back to front: dimming,
// panel, title, the page's own text, then the rows.
void drawOptions(Renderer& r, const OptionsMenu& menu) {
  const float s = menu.scale();
  if (menu.openerShown()) {
    r.drawBox(menu.opener(), {0.05f, 0.05f, 0.07f, 0.7f}, 8 * s);
    r.drawText("Options", menu.opener(), 22 * s, TextAlignment::Center, {0.9f, 0.9f, 0.9f, 1});
  }
  if (!menu.isOpen()) return;
  const UiBox& p = menu.panel();
  // A box far larger than a screen dims everything drawn so far without needing the window's size.
  r.drawBox({0, 0, 1e5f, 1e5f}, {0, 0, 0, 0.5f});
  r.drawBox(p, {0.07f, 0.07f, 0.09f, 0.96f}, 14 * s);
  // The first page that matches gives the title, so the order decides if more than one reports
  // itself shown.
  const char* title = menu.brightnessOnly()      ? "Brightness"
                      : menu.controlsShown()     ? "Controls"
                      : menu.accessShown()       ? "Accessibility"
                      : menu.flashWarningShown() ? "Flashing lights"
                                                 : "Options";
  r.drawText(title, {p.x, p.y + 16 * s, p.w, 48 * s}, 32 * s, TextAlignment::Center, {1, 1, 1, 1});
  if (menu.brightnessOnly()) {
    // The symbol is as dark as the hotel's darkest corners, lifted by the same exposure the
    // scene gets: set right, it is just visible on black.
    r.drawText("Adjust until the symbol is barely visible", {p.x, p.y + 70 * s, p.w, 40 * s},
               22 * s, TextAlignment::Center, {0.85f, 0.85f, 0.85f, 1});
    const UiBox sym = menu.symbol();
    r.drawBox(sym, {0, 0, 0, 1});
    // One level for all three channels keeps the symbol a neutral grey on its black box.
    const float level = brightnessSymbolLevel(menu.brightness());
    r.drawDisc({sym.x + sym.w / 2, sym.y + sym.h / 2}, sym.w * 0.32f, {level, level, level, 1});
    r.drawText("\u2190 \u2192 to adjust, Enter when done", {p.x, p.y + p.h - 60 * s, p.w, 40 * s},
               18 * s, TextAlignment::Center, {0.6f, 0.6f, 0.6f, 1});
  }
  if (menu.flashWarningShown()) {
    const char* lines[] = {
        "This game has flickering lamps, flashes of light",
        "and glitching screens that some players find hard to watch.",
        "\u201cReduce flashing\u201d below makes them slow and soft;",
        "it is also in Options \u2192 Accessibility.",
    };
    // The count must match the array. The lines start 120, 168, 216 and 264 units below the
    // panel's top, and the last ends at 304.
    for (int i = 0; i < 4; ++i)
      r.drawText(lines[i], {p.x, p.y + (120 + 48 * i) * s, p.w, 40 * s}, 22 * s,
                 TextAlignment::Center, {0.88f, 0.88f, 0.88f, 1});
  }
  const Vec4 text{0.88f, 0.88f, 0.88f, 1}, accent{0.75f, 0.2f, 0.18f, 1};
  const Vec4 dim{0.55f, 0.55f, 0.55f, 1};
  const std::vector<OptionsMenu::RowView> rows = menu.rows();
  if (menu.controlsShown()) drawControlsFrame(r, menu, rows);
  for (const auto& row : rows) {
    using Kind = OptionsMenu::RowKind;
    // A button is outlined around its own box, any other row around its full width.
    if (row.focused) drawFocusOutline(r, row.kind == Kind::Button ? row.control : row.box, s);
    if (row.kind == Kind::Button) {
      r.drawBox(row.control, accent, 8 * s);
      r.drawText(row.label, row.control, 24 * s, TextAlignment::Center, {1, 1, 1, 1});
      continue;
    }
    r.drawText(row.label, row.box, 22 * s, TextAlignment::Left, row.fixed ? dim : text);
    const UiBox& c = row.control;
    if (row.kind == Kind::Binding) {
      // The row waiting for a key shows so in both cells, whichever device answers.
      for (const auto& [cell, name] : {std::pair{c, &row.value}, {row.buttonCell, &row.button}}) {
        r.drawBox(cell, row.waiting ? accent : Vec4{1, 1, 1, 0.12f}, 6 * s);
        r.drawText(row.waiting ? std::string("\u2026") : *name, cell, 20 * s, TextAlignment::Center,
                   row.fixed ? dim : text);
      }
      continue;
    }
    // The last 80 units of the row hold the value, right-aligned.
    const UiBox value{row.box.x + row.box.w - 80 * s, row.box.y, 80 * s, row.box.h};
    r.drawText(row.value, value, 20 * s, TextAlignment::Right, text);
    if (row.kind == Kind::Slider) {
      // The track fills the middle 30% of the control's height, so its centre meets the knob's.
      // The fraction is used as it comes and must lie between 0 and 1.
      const UiBox track{c.x, c.y + c.h * 0.35f, c.w, c.h * 0.3f};
      r.drawBox(track, {1, 1, 1, 0.15f}, track.h / 2);
      r.drawBox({track.x, track.y, track.w * row.fraction, track.h}, accent, track.h / 2);
      r.drawDisc({track.x + track.w * row.fraction, c.y + c.h / 2}, c.h * 0.45f, text);
    } else {
      r.drawBox(c, {1, 1, 1, 0.12f}, 6 * s);
      if (row.on)
        r.drawBox({c.x + c.w * 0.2f, c.y + c.h * 0.2f, c.w * 0.6f, c.h * 0.6f}, accent, 4 * s);
    }
  }
}

// Call it each frame after setShowCards and setInPlay, whose values it reads here, and before
// bannerHeight, pointerDown and draw, which use what it stores.
void AdOverlay::update(const AdDisplay* ads, double now, float w, float h) {
  now_ = now;
  scale_ = canvasScale(w, h);
  cardW_ = 620 * scale_;
  cardH_ = 330 * scale_;
  cardX_ = (w - cardW_) / 2;
  cardY_ = (h - cardH_) / 2;
  banner_ = ads && ads->bannerVisible() && !inPlay_;
  // Without a service the count seen stays as it was, and a card already up runs out by its time.
  if (!ads) return;
  // Requests made before the service started are the service's to drop; it counts only shown ones.
  if (showCards_ && ads->interstitialsShown() > seen_) cardUntil_ = now + kCardSeconds;
  // The count moves on even with cards off, so turning them on later does not bring up a card for
  // an old request.
  seen_ = ads->interstitialsShown();
}

float AdOverlay::bannerHeight() const { return banner_ ? 56 * scale_ : 0.0f; }

// True means the press was the card's and should go no further. The time is that of the last
// update, the same test draw() uses, so a card takes presses just while it is drawn.
bool AdOverlay::pointerDown(Vec2 p) {
  if (now_ >= cardUntil_) return false;
  // The right and bottom edges are outside: a card from 330 to 950 misses a press at 950.
  if (p.x >= cardX_ && p.x < cardX_ + cardW_ && p.y >= cardY_ && p.y < cardY_ + cardH_) {
    // An end time before the clock's start closes the card at once, so a second press in the same
    // frame passes through.
    cardUntil_ = -1.0;
    return true;
  }
  return false;
}

// The strip spans the width given here, but the card uses the place worked out by update().
void AdOverlay::draw(Renderer& r, float w, float /*h*/) const {
  const float s = scale_;
  if (banner_) {
    const UiBox strip{0, 0, w, bannerHeight()};
    r.drawBox(strip, {0.32f, 0.05f, 0.05f, 0.92f});
    r.drawText("Drubo\u2019s Hotel \u2022 rooms free tonight \u2022 ask at the desk", strip, 22 * s,
               TextAlignment::Center, {1, 0.92f, 0.8f, 1});
  }
  if (now_ < cardUntil_) {
    const float cw = cardW_, ch = cardH_;
    const UiBox card{cardX_, cardY_, cw, ch};
    r.drawBox(card, {0.93f, 0.9f, 0.82f, 0.97f}, 16 * s);
    r.drawText("A word from the management", {card.x, card.y + 30 * s, cw, 60 * s}, 34 * s,
               TextAlignment::Center, {0.3f, 0.05f, 0.05f, 1});
    r.drawText("Late check-out is not available.\nBreakfast is served at dawn.",
               {card.x + 30 * s, card.y + 110 * s, cw - 60 * s, 120 * s}, 26 * s,
               TextAlignment::Center, {0.15f, 0.12f, 0.1f, 1});
    r.drawText("tap to close", {card.x, card.y + ch - 60 * s, cw, 40 * s}, 18 * s,
               TextAlignment::Center, {0.35f, 0.3f, 0.28f, 1});
  }
}

}  // namespace dh::frontend
