#include "app/Cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <chrono>
#include <deque>

#include <CLI/CLI.hpp>

#include "app/Autopilot.h"
#include "app/Scenario.h"
#include "app/UrlOpener.h"
#include "engine/Game.h"
#include "engine/prefs/Checkpoint.h"
#include "engine/prefs/Persist.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneLibrary.h"
#include "game/registerScripts.h"
#ifdef DH_HAVE_FRONTEND
#include "frontend/window/Window.h"
#endif

namespace dh::app {

using namespace dh::engine;

namespace {

// Prints log lines to stderr as they come, folding runs of the same line: the first is printed
// at once (a line is never held back until the next arrives), and the repeats are counted and
// said when the run ends ("intracted ×57").
class LogPrinter {
 public:
  void line(const std::string& text) {
    if (text == last_) {
      ++repeats_;
      return;
    }
    flush();
    std::fprintf(stderr, "%s\n", printableText(text).c_str());
    last_ = text;
    repeats_ = 1;
  }
  void flush() {
    if (repeats_ > 1) std::fprintf(stderr, "%s \u00d7%d\n", printableText(last_).c_str(), repeats_);
    repeats_ = 0;
    last_.clear();
  }
  ~LogPrinter() { flush(); }

 private:
  std::string last_;
  int repeats_ = 0;
};

// With --autoplay-views: a scene's start view is this many frames in, every so many walks' ends
// are views (a few a scene, so a check of them stays cheap), and each view is drawn after this
// many frames drawn before it.
constexpr int kStartView = 90, kWalksPerView = 3, kSettleFrames = 3;

// Plays `route` from `start`: headless as fast as it goes, else in a window in real time. Says
// how it ended, with the game seconds played and the wall seconds they took (load excluded).
int autoplayRoute(Game& game, const std::string& start, const std::string& route, bool headless,
                  const std::string& shots, const std::string& views
#ifdef DH_HAVE_FRONTEND
                  ,
                  const frontend::WindowOptions& window
#endif
) {
  if (start.empty()) {
    std::fprintf(stderr, "drubos-hotel: no launch scene to start the route from\n");
    return 2;
  }
  try {
    game.loadSceneNow(start);
  } catch (const SceneError& e) {
    std::fprintf(stderr, "drubos-hotel: %s\n", e.what());
    return 2;
  }
  Autopilot pilot(game);
  using Clock = std::chrono::steady_clock;
  const auto began = Clock::now();
  ScenarioResult r;
  if (headless) {
    r = pilot.runFile(route);
  } else {
#ifdef DH_HAVE_FRONTEND
    const int code = frontend::runWindowDriven(game, window, [&](const frontend::Presenter& show) {
      // A picture of each scene once it has come into view and the advert card that a change
      // of scene brings (2.5 s) has gone.
      std::string scene;
      int inScene = 0;
      // Views: only the frames of each view are drawn, a few before it so it is settled (the
      // bake made, no smear from the view before): the scene's start and each walk's end.
      std::deque<std::string> due;
      int drawing = -1, walksInScene = 0;
      auto view = [&](int number) {
        due.push_back(views + "-" + scene + "-" + (number < 10 ? "0" : "") +
                      std::to_string(number) + ".png");
      };
      if (!views.empty())
        pilot.setOnArrival([&](const std::string&) {
          if (walksInScene++ % kWalksPerView == 0) view(walksInScene);
        });
      pilot.setAfterFrame([&] {
        if (game.sceneName() != scene) {
          scene = game.sceneName();
          inScene = 0;
          walksInScene = 0;
        }
        ++inScene;
        if (!views.empty()) {
          if (inScene == kStartView) view(0);
          if (drawing < 0 && !due.empty()) drawing = kSettleFrames;
          if (drawing < 0) return true;
          std::string shot;
          if (drawing-- == 0) {
            shot = due.front();
            due.pop_front();
          }
          return show(1.0 / 60.0, shot);
        }
        std::string shot;
        if (!shots.empty() && inScene == 186) shot = shots + "-" + scene + ".png";
        return show(1.0 / 60.0, shot);
      });
      r = pilot.runFile(route);
      return 0;
    });
    if (code != 0) return code;
#else
    (void)shots;
    (void)views;
    std::fprintf(stderr, "drubos-hotel: this build has no window; run with --headless\n");
    return 2;
#endif
  }
  const double wall = std::chrono::duration<double>(Clock::now() - began).count();
  if (!r.ok) {
    std::fprintf(stderr, "route failed: %s\n", r.message.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "route passed: %s: %.1f game seconds in %.3f wall seconds (%.0f\u00d7 real time), "
               "ending in \"%s\"\n",
               route.c_str(), pilot.gameSeconds(), wall,
               wall > 0 ? pilot.gameSeconds() / wall : 0.0, game.sceneName().c_str());
  return 0;
}

}  // namespace

int runMain(int argc, char** argv) {
  CLI::App cli{"Drubo's Hotel: a short horror game in a hotel you should not have checked into."};
  cli.set_version_flag("--version", "drubos-hotel 0.1");
  std::string scene, dataDir = DH_DATA_DIR, prefsFile, stateDir, scenario, traceTarget, route,
                     shots, views, cacheDir;
  bool headless = false, listScripts = false, listFlagsOpt = false, listScenes = false,
       verbose = false;
  int frames = 0;
  unsigned shuffle = 0;
  cli.add_option("--scene", scene, "Start at this scene instead of the launch scene");
  cli.add_option("--data", dataDir, "The data folder (scenes/ and prefabs/)")
      ->capture_default_str();
  cli.add_option("--prefs", prefsFile,
                 "Preferences file (default: the user's config folder for a game played in its "
                 "window; headless runs, scenarios and routes keep theirs in memory)");
  cli.add_option("--state", stateDir,
                 "Folder of the checkpoint a game is continued from (default: the user's state "
                 "folder; a scenario given none keeps it in memory)");
  cli.add_option("--cache", cacheDir,
                 "Folder the textures and light maps made at load are kept in for the next run "
                 "(default: the user's cache folder for a game played in its window, a cache "
                 "folder beside the --prefs file when one is given; other runs keep none)");
  cli.add_flag("--headless", headless, "Run without a window, sound or GPU");
  cli.add_option("--scenario", scenario, "Run a scenario file headless and check its expectations");
  auto* autoplay = cli.add_option(
      "--autoplay", route,
      "Play a route file (data/routes/) from the launch scene as a player would: headless as "
      "fast as it goes, in a window in real time");
  cli.add_option("--autoplay-shots", shots,
                 "With --autoplay in a window: save a PNG of each scene on the way as "
                 "PREFIX-SCENE.png")
      ->needs(autoplay);
  cli.add_option("--autoplay-views", views,
                 "With --autoplay in a window: draw only each scene's start view (00) and the view "
                 "at the end of every third walk (NN: the walk's number in the scene), as fast "
                 "as it goes, saving each as PREFIX-SCENE-NN.png")
      ->needs(autoplay)
      ->excludes("--autoplay-shots");
  autoplay->excludes(cli.get_option("--scenario"));
  cli.add_option("--trace", traceTarget, "Write the trace as JSON lines to FILE, or - for stdout");
  cli.add_flag("--log", verbose, "Print the game's log lines to stderr");
  cli.add_option("--frames", frames, "Frames to run (headless, or before a screenshot)");
  cli.add_option("--shuffle", shuffle, "Run scripts in an order shuffled with this seed (tests)");
  cli.add_flag("--list-scripts", listScripts, "List every script class, one a line");
  cli.add_flag("--list-flags", listFlagsOpt, "List every game-state flag of a fresh game");
  cli.add_flag("--list-scenes", listScenes, "List the scenes found in the data folder");
#ifdef DH_HAVE_FRONTEND
  frontend::WindowOptions window;
  addWindowOptions(cli, window);
#endif
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  ScriptRegistry registry;
  registerScripts(registry);
  if (listScripts) {
    for (auto& n : registry.names()) std::printf("%s\n", n.c_str());
    return 0;
  }
  if (listFlagsOpt) {
    Flags fresh;
    for (auto& f : listFlags(fresh)) std::printf("%s=%s\n", f.name.c_str(), formatFlag(f).c_str());
    return 0;
  }
  auto library = std::make_shared<SceneLibrary>(registry, dataDir);
  if (listScenes) {
    for (auto& n : library->sceneNames()) std::printf("%s\n", n.c_str());
    return 0;
  }

#ifdef DH_HAVE_FRONTEND
  // The renderer's material library lies in the data folder the scenes come from.
  window.materialsFile = (std::filesystem::path(dataDir) / "materials.json").string();
  // A run with its own preferences file keeps its window and sound settings beside it.
  if (!prefsFile.empty() && window.settingsFile.empty())
    window.settingsFile =
        (std::filesystem::path(prefsFile).parent_path() / "frontend.json").string();
#endif
  GameServices services;
  // Only a game played in its window keeps the player's own preferences and checkpoint;
  // headless runs, scenarios, routes and screenshots keep theirs in memory unless they are
  // given a file or a folder of their own.
  bool played = !headless && scenario.empty() && route.empty();
#ifdef DH_HAVE_FRONTEND
  played = played && window.screenshot.empty();
  // Where a run keeps what it made at load follows its preferences: a test's or a benchmark's
  // beside the file it was given, never in the player's own folder.
  if (cacheDir.empty() && !prefsFile.empty())
    cacheDir = (std::filesystem::path(prefsFile).parent_path() / "cache").string();
  else if (cacheDir.empty() && played)
    cacheDir = cacheFolder();
  if (!cacheOutlivesRun()) cacheDir.clear();  // the browser's files live in memory
  window.cacheFolder = cacheDir;
#endif
  if (!prefsFile.empty())
    services.preferences = std::make_unique<FilePreferences>(prefsFile);
  else if (played)
    services.preferences = std::make_unique<FilePreferences>(configPath("preferences.json"));
  else
    services.preferences = std::make_unique<MemoryPreferences>();
  if (!stateDir.empty())
    services.checkpointFile = (std::filesystem::path(stateDir) / "checkpoint.json").string();
  else if (played)
    services.checkpointFile = statePath("checkpoint.json");
  // Headless runs and scenarios only record an address in the trace; they open nothing. In a
  // window, a scenario's or a route's run opens nothing either, and shows it as a machine
  // without a browser would.
  if (!headless && scenario.empty() && route.empty())
    services.urlOpener = [](const std::string& url) { return openInBrowser(url); };
  else if (!headless)
    services.urlOpener = [](const std::string&) { return false; };
  Game game(registry, std::move(services));
  game.setSceneLibrary(library);
  game.world().setShuffleSeed(shuffle);
  // Only a scenario or a route reads the trace back.
  game.trace().keepEvents(!scenario.empty() || !route.empty());

  std::unique_ptr<std::ofstream> traceFile;
  LogPrinter printer;
  bool toStdout = traceTarget == "-";
  if (!traceTarget.empty() && !toStdout) {
    traceFile = std::make_unique<std::ofstream>(traceTarget);
    if (!*traceFile) {
      std::fprintf(stderr, "drubos-hotel: cannot write the trace to %s\n", traceTarget.c_str());
      return 2;
    }
  }
  game.trace().setListener([&](const TraceEvent& e) {
    // Flushed per event: a trace is read while the game runs, or after it was killed.
    if (toStdout) std::cout << Trace::toJson(e) << std::endl;
    if (traceFile) *traceFile << Trace::toJson(e) << std::endl;
    if (verbose && e.event == "log") printer.line(*e.field("text"));
  });

  if (!scenario.empty()) {
    if (!scene.empty()) {
      try {
        game.loadSceneNow(scene);
      } catch (const SceneError& e) {
        std::fprintf(stderr, "drubos-hotel: %s\n", e.what());
        return 2;
      }
    }
    ScenarioRunner runner(game);
    ScenarioResult r = runner.runFile(scenario);
    printer.flush();
    if (!r.ok) {
      std::fprintf(stderr, "scenario failed: %s\n", r.message.c_str());
      return 1;
    }
    std::fprintf(stderr, "scenario passed: %s\n", scenario.c_str());
#ifdef DH_HAVE_FRONTEND
    // A picture of where the scenario left the game: the window picks up from there.
    if (!window.screenshot.empty()) {
      window.frames = frames > 0 ? frames : 1;
      return frontend::runWindow(game, window);
    }
#endif
    return 0;
  }

  if (!route.empty()) {
    std::string start;
    try {
      start = scene.empty() ? library->launchScene() : scene;
    } catch (const SceneError& e) {
      std::fprintf(stderr, "drubos-hotel: %s\n", e.what());
      return 2;
    }
#ifdef DH_HAVE_FRONTEND
    if (!views.empty()) window.asFastAsItGoes = true;
#endif
    return autoplayRoute(game, start, route, headless, shots, views
#ifdef DH_HAVE_FRONTEND
                         ,
                         window
#endif
    );
  }
  try {
    std::string start = scene.empty() ? library->launchScene() : scene;
    game.loadSceneNow(start);
  } catch (const SceneError& e) {
    std::fprintf(stderr, "drubos-hotel: %s\n", e.what());
    return 2;
  }

  if (headless) {
    int n = frames > 0 ? frames : 600;
    for (int i = 0; i < n && !game.quitRequested(); ++i) game.step(1.0 / 60.0);
    return 0;
  }
#ifdef DH_HAVE_FRONTEND
  if (frames > 0) window.frames = frames;
  return frontend::runWindow(game, window);
#else
  std::fprintf(stderr, "drubos-hotel: this build has no window; run with --headless\n");
  return 2;
#endif
}

}  // namespace dh::app
