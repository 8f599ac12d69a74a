#include "frontend/window/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Printable.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/prefs/SafeFile.h"
#include "frontend/render/Gl.h"
#include "frontend/render/LightBake.h"
#include "frontend/render/Png.h"
#include "frontend/render/SceneView.h"
#include "frontend/render/TextRaster.h"
#include "frontend/window/FrameDriver.h"
#include "frontend/window/WindowRules.h"
#include "frontend/window/WindowSession.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
// A frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kLongestFrame = 0.25;

// A warning may quote a file's path or contents: escaped on its way to the terminal.
void warn(const std::string& text) {
  std::fprintf(stderr, "drubos-hotel: %s\n", printableText(text).c_str());
}

// The drawable follows the window, in the pixels per point SDL reports.
void realSize(SDL_Window* window, int& windowW, int& windowH, int& drawableW, int& drawableH) {
  SDL_GL_GetDrawableSize(window, &drawableW, &drawableH);
  SDL_GetWindowSize(window, &windowW, &windowH);
  int w = 0, h = 0;
  if (!serverWindowSize(window, w, h) || (w == windowW && h == windowH)) return;
  if (windowW > 0 && windowH > 0) {
    drawableW = drawableW * w / windowW;
    drawableH = drawableH * h / windowH;
  }
  windowW = w;
  windowH = h;
}

}  // namespace

Session::Session(Game& g, const WindowOptions& o)
    : game(g),
      options(o),
      // A screenshot run keeps its settings in memory unless given a file: the player's own
      // are neither what it should show nor its to change.
      settingsPath(!o.settingsFile.empty() ? o.settingsFile
                   : o.screenshot.empty()  ? defaultSettingsPath()
                                           : std::string()),
      input(g.inputState(), pointer, touch),
      menu(settings) {
  input.setUiFocus(&focus);
}

Session::~Session() {
  if (window) SDL_SetRelativeMouseMode(SDL_FALSE);
}

void Session::refreshSize() {
  realSize(window.get(), windowW, windowH, drawableW, drawableH);
  drawableW = std::max(1, drawableW);
  drawableH = std::max(1, drawableH);
  windowW = std::max(1, windowW);
  windowH = std::max(1, windowH);
}

void Session::rebuildLayout() {
  const auto w = static_cast<float>(drawableW), h = static_cast<float>(drawableH);
  layout = UiLayout::build(game.world(), w, h);
  pointer.setLayout(&layout);
  focus.setLayout(&layout);
  touch.layout(w, h);
  menu.layout(w, h);
}

void Session::applySettings(bool save) {
  input.setInvertLook(settings.invertLook);
  input.setBindings(settings.bindings);
  input.setLookScale(settings.lookSensitivity);
  const bool fullscreen = options.screenshot.empty() && settings.fullscreen;
  const bool isFullscreen = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  if (fullscreen != isFullscreen)
    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A screenshot run goes as fast as it can: its frames are fixed steps, not wall-clock time.
  setSwapInterval(options.screenshot.empty() && settings.vsync ? 1 : 0);
  refreshSize();
  if (!save || settingsPath.empty()) return;
  FrontendSettings stored = settings;
  if (settings.fullscreen == runFullscreen) stored.fullscreen = savedFullscreen;
  std::string error;
  if (!saveSettings(settingsPath, stored, &error) && !settingsWarned) {
    warn(error);
    settingsWarned = true;  // once is enough; the settings still apply to this run
  }
}

int Session::openWindow() {
  requestGlContext();
  bool fullscreen = settings.fullscreen;
  if (options.fullscreen) fullscreen = true;
  if (options.windowed || !options.screenshot.empty()) fullscreen = false;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window.reset(SDL_CreateWindow("Drubo\u2019s Hotel", SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
  if (!window) {
    // A display without 8 bits a colour: take what it has (see Renderer::init's warning).
    requestGlContext(false);
    window.reset(SDL_CreateWindow("Drubo\u2019s Hotel", SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags));
  }
  if (!window) {
    std::fprintf(stderr, "drubos-hotel: cannot open a window (%s); run with --headless instead.\n",
                 SDL_GetError());
    return kExitNoDisplay;
  }
  savedFullscreen = settings.fullscreen;
  runFullscreen = settings.fullscreen = fullscreen;
  return 0;
}

int Session::openGraphics() {
  gl = GlContext(window.get());
  if (!gl || !glContextUsable()) {
    std::fprintf(stderr, "drubos-hotel: %s is not available (%s)\n", kGlNeeded,
                 gl ? "the driver offers less" : SDL_GetError());
    return kExitGraphicsFailed;
  }
  int red = 0, green = 0, blue = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
  if (std::min({red, green, blue}) < 8)
    warn("the display has " + std::to_string(red) + "/" + std::to_string(green) + "/" +
         std::to_string(blue) + " bits a colour, not 8: the dark will show in bands");
  SDL_StopTextInput();
  refreshSize();
  std::string error;
  if (!renderer->init(&error)) {
    warn("the renderer failed to start: " + error);
    return kExitGraphicsFailed;
  }
  if (!renderer->openFont(kFontPath, &error)) warn(error + "; text will not show");
  if (!options.materialsFile.empty() && !renderer->loadMaterials(options.materialsFile, &error))
    warn(error + "; meshes are drawn in their colours");
  renderer->setCacheFolder(options.cacheFolder);
  // The loaded scene's textures are begun now, beside the sound bank and the first frame's
  // other work.
  std::vector<std::string> materials;
  for (const engine::Object* o : game.world().allObjects())
    for (const auto& c : o->components())
      if (std::string_view(c->typeName()) == engine::MeshRenderer::kType)
        if (const auto& name = static_cast<const engine::MeshRenderer&>(*c).material; !name.empty())
          materials.push_back(name);
  renderer->prefetchMaterials(materials);
  return 0;
}

void Session::openAudio() {
  if (!options.screenshot.empty()) {
    audio = makeSilentAudio();  // a picture needs no sound, and a test machine may have none
    return;
  }
  bank = bankMaking.valid() ? bankMaking.get() : std::make_unique<SoundBank>();
  voices = std::make_unique<VoiceLibrary>(VoiceLibrary::besideProgram());
  if (!voices->available()) warn(voices->warning());
  std::string warning;
  audio = makeOpenAlAudio(*bank, voices.get(), &warning);
  if (!audio) {
    warn(warning);
    audio = makeSilentAudio();
  }
}

namespace {

// Events in, then the frame's input settled for the game; false once the window has closed.
bool takeInput(Session& s, float dt) {
  s.refreshSize();
  s.rebuildLayout();
  s.input.beginFrame();
  // Arrows, the d-pad and A work the on-screen controls only while the cursor is free; the
  // options screen, when up, keeps them from the scene's menu behind it.
  s.input.setUiNavigation(!s.relativeMouse && !s.menu.isOpen());
  SDL_Event e;
  while (SDL_PollEvent(&e)) s.handle(e);
  if (s.closed) return false;
  s.input.setUiNavigation(!s.relativeMouse && !s.menu.isOpen());
  s.input.setTouchControlsShown(s.touchControlsShown());
  s.input.endFrame(dt);
  return true;
}

// The menus read aloud: the focused row of the options or the focused control of the scene's
// own menus (the pause screen, the consent question), with its value, one word after another.
void readMenus(Session& s, double now, std::vector<VoiceRequest>& plan) {
  std::string label, value;
  if (s.menu.isOpen()) {
    for (const auto& row : s.menu.rows())
      if (row.focused) label = row.label, value = row.value;
  } else if (const engine::UiElement* e = s.focus.focused()) {
    if (const auto* b = dynamic_cast<const engine::Button*>(e)) {
      label = b->label;
    } else if (const auto* t = dynamic_cast<const engine::ToggleComponent*>(e)) {
      label = t->label;
      value = t->value() ? "on" : "off";
    } else if (const auto* sl = dynamic_cast<const engine::SliderComponent*>(e)) {
      label = sl->label;
      value = std::to_string(std::lround(sl->value()));
    }
  }
  s.menuReader.focus(label, value, now);
  const std::string word = s.menuReader.current(
      now, [&](const std::string& w) { return s.voices ? s.voices->seconds(w) : 0.0; });
  if (word.empty()) return;
  VoiceRequest v;
  v.id = &s.menuReader;
  v.life = s.menuReader.life();
  v.line = word;
  v.serial = s.menuReader.serial();
  v.audible = true;
  v.gain = s.settings.masterVolume * s.settings.voicesVolume;
  plan.push_back(std::move(v));
}

// Sound, then the picture: the scene, its UI, the touch controls, the adverts, the options.
// `beforeDrawing`, if given, runs once the view is gathered and before the first draw.
void present(Session& s, double realNow, const std::function<void()>& beforeDrawing = {}) {
  Game& game = s.game;
  const SpokenLines speech{game.soundScene(), s.voices.get(), game.clock().unscaledTime};
  std::vector<VoiceRequest> plan =
      planVoices(game.world(), s.settings, game.audioPaused(), &speech);
  if (s.settings.readMenusAloud) readMenus(s, realNow, plan);
  s.audio->update(plan, listenerPose(game.world(), &game.soundScene()));
  s.rebuildLayout();
  // The panel's settings are the player's: what he moved there is kept, and every panel
  // shows what he set last, here or on the options screen.
  s.settingControls.sync(s.layout, s.settings);
  if (s.settings.lowQuality != (game.qualityLevel() == 0))
    s.settings.lowQuality = !s.settings.lowQuality;
  s.updateMouseMode();
  const auto w = static_cast<float>(s.drawableW), h = static_cast<float>(s.drawableH);
  s.ads.setShowCards(s.options.adCards);
  s.ads.setInPlay(sceneOfPlay(game.world()));
  s.ads.update(game.adDisplay(), realNow, w, h);
  s.menu.setTopInset(s.ads.bannerHeight());
  const float fovScale = s.settings.fieldOfView / kDefaultFieldOfView;
  QualitySettings quality = QualitySettings::forLevel(game.qualityLevel());
  quality.renderScale *= s.settings.renderScale;
  s.figures.update(game.world(), game.clock().time);
  s.renderer->bake().setCacheSlot(game.sceneName());  // a night's light map is kept as its own
  SceneView view = buildSceneView(game.world(), w / h, fovScale, quality.maxLights,
                                  &s.renderer->bake(), &s.renderer->kit(), &s.figures);
  view.exposure += s.settings.brightness;  // the player's own level on top of the scene's
  view.motionBlur = view.motionBlur && s.settings.motionBlur;
  if (!s.settings.vignette) view.vignette = 0.0f;
  view.ambientOcclusion = view.ambientOcclusion && s.settings.ambientOcclusion;
  if (beforeDrawing) beforeDrawing();
  s.renderer->beginFrame(s.drawableW, s.drawableH);
  s.renderer->drawScene(view, quality);
  const PromptCaption prompt =
      promptCaption(game.world(), s.input.device(), interactLabels(s.settings.bindings));
  drawSceneUi(*s.renderer, s.layout, s.pointer, s.settings, &s.focus, &prompt, game.qualityLevel(),
              !standInView(game.world()));
  s.story.update(game.world(), game.sceneName(), realNow);
  drawStoryLines(
      *s.renderer, s.story,
      s.story.shown(s.settings.showObjective, pauseMenuShown(game.world()), s.menu.isOpen()), w, h);
  if (s.touchControlsShown()) drawTouchControls(*s.renderer, s.touch);
  s.ads.draw(*s.renderer, w, h);
  // An address no browser could be started for: where the page is, for a while.
  if (!game.unopenedAddress().empty() && game.clock().unscaledTime - game.unopenedAt() < 12.0)
    drawNotice(*s.renderer,
               "No web browser could be started. The page is at: " + game.unopenedAddress(), w, h);
  drawOptions(*s.renderer, s.menu);
  s.renderer->endFrame();
}

int saveScreenshot(Session& s) {
  int w = 0, h = 0;
  const std::vector<uint8_t> pixels = s.renderer->readPixels(w, h);
  std::string error;
  if (writePng(s.options.screenshot, w, h, 3, pixels.data(), &error)) return 0;
  warn("screenshot not saved: " + error);
  return kExitScreenshotFailed;
}

// SDL started, on a display someone can see; 0, or the exit code with the reason said.
int checkDisplay(const SdlLibrary& sdl, bool screenshot) {
  if (!sdl.ok()) {
    std::fprintf(stderr,
                 "drubos-hotel: cannot open a window (%s).\n"
                 "Without a display, run with --headless (e.g. --headless --scenario FILE).\n",
                 SDL_GetError());
    return kExitNoDisplay;
  }
  // With no display SDL falls back to drawing off screen: right for a screenshot, but a player
  // would face an invisible game. Someone who asked for that driver by name gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool invisible = driver == "offscreen" || driver == "dummy";
  if (invisible && !screenshot && !SDL_getenv("SDL_VIDEODRIVER")) {
    std::fprintf(stderr,
                 "drubos-hotel: there is no display to open a window on.\n"
                 "Without a display, run with --headless (e.g. --headless --scenario FILE).\n");
    return kExitNoDisplay;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    warn("no gamepad support: " + std::string(SDL_GetError()));
  return 0;
}

}  // namespace

int Session::run() {
  const bool screenshot = !options.screenshot.empty();
  const int frames = screenshot ? std::max(1, options.frames) : options.frames;
  touchSeen = options.touchControls;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  // The loop's state lives in the frame itself: in the browser the frames run long after this
  // call has gone.
  auto code = std::make_shared<int>(0);
  bool swapDue = false;  // a frame is drawn and not yet shown
  int frame = 0;
  Uint64 last = SDL_GetPerformanceCounter();
  double realNow = 0.0;
  FrontendSettings applied = settings;
  runFrames(
      [=, this]() mutable {
        if (closed) return false;
        const Uint64 now = SDL_GetPerformanceCounter();
        double dt = screenshot ? kFixedStep : std::min(kLongestFrame, (now - last) / ticks);
        if (dt <= 0) dt = 1e-4;
        last = now;
        realNow += dt;

        if (!takeInput(*this, static_cast<float>(dt))) return false;
        if (brightnessDue && sceneOfPlay(game.world()) && !menu.isOpen()) {
          brightnessDue = false;
          if (!settings.brightnessChosen)
            menu.openBrightness();  // the warning about flashing follows it
          else if (!settings.flashWarningSeen)
            menu.openFlashWarning();
        }
        game.presentation().reduceFlashing = settings.reduceFlashing;
        game.presentation().cameraMotion = settings.cameraSway;
        game.inputState().pressInsteadOfHold = settings.pressToHold;
        game.step(dt);
        if (game.quitRequested()) return false;
        // The last frame is shown once this one's view is gathered: its last draws are drawn
        // while that is worked out, rather than the two waiting on each other.
        const auto showLast = [this, &swapDue] {
          if (swapDue) SDL_GL_SwapWindow(window.get());
          swapDue = false;
        };
        present(*this, realNow, showLast);
        if (screenshot && frame + 1 >= frames) {
          *code = saveScreenshot(*this);
          return false;
        }
        swapDue = true;
        if (menu.takeChanged() || !(applied == settings)) {
          showLast();  // the window may be made anew
          applySettings(true);
          applied = settings;
        }
        if (++frame >= frames && frames > 0) {
          showLast();  // the last frame is seen before the run ends
          return false;
        }
        // Without vsync, leave the processor some rest rather than drawing thousands of frames.
        if (!screenshot) endFrame((SDL_GetPerformanceCounter() - now) / ticks, settings.vsync);
        return true;
      },
      [code] { return *code; });
  return *code;
}

namespace {

// Opens SDL, the window, GL and sound for `s`; 0, or the exit code with the reason said.
int openSession(Session& s) {
  std::string warning;
  if (!s.settingsPath.empty()) s.settings = loadSettings(s.settingsPath, &warning);
  if (!warning.empty()) warn(warning);
  // A file this copy may not write was said so as it was read: a failed save says no more.
  if (!warning.empty() && !engine::claimStoredFile(s.settingsPath)) s.settingsWarned = true;
  if (s.options.screenshot.empty() && std::thread::hardware_concurrency() > 1)
    s.bankMaking = std::async(std::launch::async, [] { return std::make_unique<SoundBank>(); });
  if (const int code = s.openWindow()) return code;
  if (const int code = s.openGraphics()) return code;
  s.openAudio();
  s.applySettings(false);
  // The quality the player chose on an earlier day.
  if (s.settings.lowQuality) s.game.setQualityLevel(0);
  return 0;
}

void setWindowHints() {
  // A finger is a finger: no made-up mouse clicks from touches, nor touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
}

}  // namespace

int runWindowDriven(Game& game, const WindowOptions& options,
                    const std::function<int(const Presenter&)>& play) {
  setWindowHints();
  const SdlLibrary sdl;
  if (const int code = checkDisplay(sdl, false)) return code;
  Session s(game, options);
  s.pausesWhenLeft = false;
  if (const int code = openSession(s)) return code;
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 due = SDL_GetPerformanceCounter();
  double realNow = 0.0;
  int saveFailed = 0;
  double sinceDrawn = 0.0;
  const Presenter presenter = [&](double dt, const std::string& shot) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) s.closed = true;
      if (e.type == SDL_WINDOWEVENT) s.handleWindowEvent(e.window);
    }
    if (s.closed) return false;
    realNow += dt;
    due += static_cast<Uint64>(dt * ticks);
    // The game keeps real time: a machine that cannot draw every frame drops some (though
    // never a picture asked for, nor a quarter of a second of them in a row).
    const Uint64 now = SDL_GetPerformanceCounter();
    sinceDrawn += dt;
    if (!options.asFastAsItGoes && shot.empty() &&
        now > due + static_cast<Uint64>(kFixedStep * ticks) && sinceDrawn < kLongestFrame) {
      if (now - due > static_cast<Uint64>(kLongestFrame * ticks)) due = now - ticks / 60;
      return true;
    }
    sinceDrawn = 0.0;
    present(s, realNow);
    if (!shot.empty()) {
      int w = 0, h = 0;
      const std::vector<uint8_t> pixels = s.renderer->readPixels(w, h);
      std::string error;
      if (!writePng(shot, w, h, 3, pixels.data(), &error)) {
        warn("screenshot not saved: " + error);
        saveFailed = kExitScreenshotFailed;
      }
    }
    SDL_GL_SwapWindow(s.window.get());
    const Uint64 shown = SDL_GetPerformanceCounter();
    if (!options.asFastAsItGoes) waitFor(due > shown ? (due - shown) / ticks : 0.0);
    return true;
  };
  const int code = play(presenter);
  return code != 0 ? code : saveFailed;
}

int runWindow(Game& game, const WindowOptions& options) {
  setWindowHints();
  // Held from the heap: in the browser the frames go on after this call has unwound (they are
  // never freed there; the page closing ends them). SDL outlives the session, which closes
  // everything it opened.
  auto library = std::make_unique<const SdlLibrary>();
  const SdlLibrary& sdl = *library;
  if (const int code = checkDisplay(sdl, !options.screenshot.empty())) return code;

  auto session = std::make_unique<Session>(game, options);
  Session& s = *session;
  s.pausesWhenLeft = options.screenshot.empty();
  if (const int code = openSession(s)) return code;
  // The first start asks for a brightness (a watched autoplay does not stop for it), over the
  // hotel itself once play begins: the consent question is answered by then.
  if (options.brightnessScreen)
    s.menu.openBrightness();
  else
    s.brightnessDue = (!s.settings.brightnessChosen || !s.settings.flashWarningSeen) &&
                      options.screenshot.empty();
  if (options.optionsScreen) s.menu.setOpen(true);
  if (options.controlsScreen) s.menu.openControls();
  if (options.accessibilityScreen) s.menu.openAccess();
  if (options.flashWarning) s.menu.openFlashWarning();
  return s.run();
}

}  // namespace dh::frontend
