// Renders a small lobby built in code through the real window and saves a screenshot, so the
// picture can be looked at and checked: drubos-picture-scene FILE [VARIANT] [FRAMES].
// The variant is a comma-separated list: full (everything on), no-ao, no-blur, low (quality 0),
// bright (post-exposure +1.5), still (the camera does not turn), touch (the on-screen
// controls), ads (the house banner and an interstitial card), empty (nothing at all), no-ui (the
// scene alone).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/ScriptRegistry.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "frontend/window/Window.h"
#include "game/registerScripts.h"

using namespace dh;
using namespace dh::engine;

namespace {

// Turns the camera steadily, so motion blur has something to smear.
struct Turner : Script {
  // Zero holds the camera still; buildLobby sets the rate from the variant before the first frame
  // runs.
  float degreesPerSecond = 0;
  // Scaling by the frame time keeps the turn rate the same at any frame rate: at 120 degrees per
  // second, a frame of 1/60 s turns the camera 2 degrees.
  void update() override { object().rotateLocal({0, 1, 0}, degreesPerSecond * deltaTime()); }
};

// Ownership of the renderer moves into the object, and the raw pointer that comes back is used to
// fill it in. Returning the object lets a caller chain further changes, as the lamp does.
Object& box(World& w, const char* name, Vec3 at, Vec3 size, Vec4 color,
            Primitive p = Primitive::Box) {
  Object& o = w.create(name);
  o.setLocalPosition(at);
  o.setLocalScale(size);
  auto* m = o.addComponent(std::make_unique<MeshRenderer>());
  m->primitive = p;
  m->color = color;
  return o;
}

// Unlike box, this hands back the component, so a caller can set fields such as the spot angle;
// the object itself is reached through owner().
Light& light(World& w, const char* name, Vec3 at, LightKind kind, Vec3 color, float intensity,
             float range) {
  Object& o = w.create(name);
  o.setLocalPosition(at);
  auto* l = o.addComponent(std::make_unique<Light>());
  l->kind = kind;
  l->color = color;
  l->intensity = intensity;
  l->range = range;
  return *l;
}

// T must have `rect` and `color` members. The reference returned is to the component, for the
// caller to add what only that type has, such as a label or a font size.
template <class T>
T& ui(World& w, const char* name, Object* parent, UiRect rect, Vec4 color = {1, 1, 1, 1}) {
  Object& o = w.create(name, parent);
  auto* e = o.addComponent(std::make_unique<T>());
  e->rect = rect;
  e->color = color;
  return *e;
}

// Commas are put round both strings so only whole entries match: "no-blur" is found in
// "low,no-blur", but "blur" is not. A space after a comma becomes part of the entry and stops it
// matching.
bool has(const std::string& variant, const std::string& flag) {
  return ("," + variant + ",").find("," + flag + ",") != std::string::npos;
}

void buildLobby(Game& game, const std::string& variant) {
  if (has(variant, "empty")) return;  // the bare clear-and-swap, to measure against
  World& w = game.world();
  w.settings().ambient = {0.10f, 0.09f, 0.1f};
  w.settings().fogColor = {0.03f, 0.03f, 0.04f};
  w.settings().fogDensity = 0.06f;

  // Standing pieces have a centre height of half their size: a wall 3.5 tall sits at 1.75, the
  // desk 1.1 tall at 0.55. Keep the two in step when resizing. Boxes2 sits at 0.9, which is 0.6 +
  // 0.3, to rest on top of Boxes.
  box(w, "Floor", {0, 0, 4}, {12, 1, 14}, {0.35f, 0.22f, 0.16f, 1}, Primitive::Plane);
  box(w, "Ceiling", {0, 3.5f, 4}, {12, 0.1f, 14}, {0.5f, 0.48f, 0.45f, 1});
  box(w, "NorthWall", {0, 1.75f, 11}, {12, 3.5f, 0.2f}, {0.42f, 0.36f, 0.3f, 1});
  box(w, "WestWall", {-6, 1.75f, 4}, {0.2f, 3.5f, 14}, {0.3f, 0.34f, 0.3f, 1});
  box(w, "EastWall", {6, 1.75f, 4}, {0.2f, 3.5f, 14}, {0.3f, 0.34f, 0.3f, 1});
  box(w, "Desk", {0, 0.55f, 8}, {4, 1.1f, 1}, {0.45f, 0.25f, 0.12f, 1});
  box(w, "Drubo", {0, 1.2f, 9.2f}, {0.9f, 1.2f, 0.9f}, {0.2f, 0.55f, 0.2f, 1}, Primitive::Capsule);
  box(w, "DruboHead", {0, 2.6f, 9.2f}, {0.7f, 0.7f, 0.7f}, {0.25f, 0.6f, 0.25f, 1},
      Primitive::Sphere);
  box(w, "Boxes", {-3.5f, 0.3f, 3}, {0.6f, 0.6f, 0.6f}, {0.6f, 0.45f, 0.25f, 1});
  box(w, "Boxes2", {-3.1f, 0.9f, 3.1f}, {0.6f, 0.6f, 0.6f}, {0.62f, 0.47f, 0.27f, 1});
  box(w, "Pillar", {3.5f, 1.75f, 6}, {0.6f, 3.5f, 0.6f}, {0.55f, 0.5f, 0.45f, 1},
      Primitive::Cylinder);
  // The sphere only glows; the light it seems to cast is the separate DeskLamp just below, so move
  // both together.
  box(w, "Lamp", {0, 3.2f, 7}, {0.3f, 0.3f, 0.3f}, {1, 0.9f, 0.6f, 1}, Primitive::Sphere)
      .component<MeshRenderer>()
      ->emissive = 1;
  box(w, "Glass", {2, 1.2f, 4}, {1.2f, 1.6f, 1}, {0.5f, 0.7f, 0.9f, 0.35f}, Primitive::Quad);

  light(w, "DeskLamp", {0, 3.0f, 7}, LightKind::Point, {1, 0.85f, 0.6f}, 2.2f, 9);
  light(w, "DoorGlow", {-4, 2.5f, 1}, LightKind::Point, {0.5f, 0.6f, 1}, 0.8f, 6);
  Light& spot = light(w, "Spot", {3.5f, 3.3f, 2}, LightKind::Spot, {1, 0.3f, 0.25f}, 3, 8);
  spot.spotAngle = 50;
  spot.owner().setLocalRotation(fromEuler({70, 0, 0}));

  Object& camObject = w.create("Camera");
  camObject.setLocalPosition({-1.5f, 1.6f, -1.5f});
  camObject.setLocalRotation(fromEuler({8, 12, 0}));
  auto* cam = camObject.addComponent(std::make_unique<Camera>());
  // Effects are on unless the variant names them, so "full" needs no test of its own.
  cam->ambientOcclusionOn = !has(variant, "no-ao");
  cam->motionBlurOn = !has(variant, "no-blur");
  if (has(variant, "bright")) cam->exposure = 1.5f;
  auto* turner = static_cast<Turner*>(camObject.addScript("Turner", std::make_unique<Turner>()));
  // "still" wins over "quick" when both are given.
  turner->degreesPerSecond = has(variant, "still") ? 0 : has(variant, "quick") ? 360 : 120;
  if (has(variant, "low")) game.setQualityLevel(0);
  if (has(variant, "touch"))
    w.create("ControllerCanvas").addComponent(std::make_unique<TouchControlsRole>());
  if (has(variant, "ads")) {
    game.ads().setConsent(true);
    game.ads().initialize();
    game.ads().showBanner(true, true);
    game.ads().showInterstitial();
  }

  // The touch controls and ads are set up above this return, so "no-ui,touch" still creates the
  // ControllerCanvas.
  if (has(variant, "no-ui")) return;
  Object& canvas = w.create("Canvas");
  auto& title = ui<Text>(w, "Title", &canvas, {{0.5f, 0}, {0.5f, 0}, {0, 70}, {900, 60}, false});
  title.setText("Drubo\u2019s Hotel \u2014 the first night");
  title.fontSize = 40;
  Object& subtitle = w.create("Subtitle", &canvas);
  subtitle.addComponent(std::make_unique<SubtitleRole>());
  auto& line =
      ui<Text>(w, "DruboText", &subtitle, {{0.5f, 1}, {0.5f, 1}, {0, -60}, {900, 110}, false});
  line.setText(
      "Well Done!, Go and sleep now...I\u2019ll pay you tomorrow. Goodnight! \u2026 and "
      "don\u2019t open the cellar door.");
  line.fontSize = 30;
  // The three controls are stacked with gaps of 20: offsets 40, 120 and 180 with heights 60, 40
  // and 50.
  ui<Button>(w, "Resume", &canvas, {{1, 0}, {1, 0}, {-40, 40}, {200, 60}, false},
             {0.85f, 0.82f, 0.75f, 1})
      .label = "Resume";
  ui<ToggleComponent>(w, "Blur", &canvas, {{1, 0}, {1, 0}, {-40, 120}, {200, 40}, false}).label =
      "Motion blur";
  auto& slider =
      ui<SliderComponent>(w, "Volume", &canvas, {{1, 0}, {1, 0}, {-40, 180}, {200, 50}, false});
  slider.label = "Volume";
  slider.setValue(0.6f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(
        stderr,
        "usage: %s FILE.png [full|no-ao,no-blur,low,bright,still,touch,ads,empty,no-ui] [FRAMES]\n",
        argv[0]);
    return 2;
  }
  const std::string variant = argc > 2 ? argv[2] : "full";
  // Declared before the game, so it is destroyed after it.
  ScriptRegistry registry;
  registerScripts(registry);
  Game game(registry);
  buildLobby(game, variant);
  frontend::WindowOptions options;
  options.screenshot = argv[1];
  // atoi gives 0 for text that is not a number.
  options.frames = argc > 3 ? std::atoi(argv[3]) : 10;
  // Named after the screenshot, so runs writing different pictures keep separate settings: a.png
  // gives a.png.settings.json.
  options.settingsFile = std::string(argv[1]) + ".settings.json";
  // These two flags are read again here, apart from buildLobby, so they are set even when "empty"
  // made it return early.
  options.touchControls = has(variant, "touch");
  options.adCards = has(variant, "ads");
  return frontend::runWindow(game, options);
}
