#include "app/Cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "app/Scenario.h"
#include "app/UrlOpener.h"
#include "engine/Game.h"
#include "engine/prefs/Checkpoint.h"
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
    std::fprintf(stderr, "%s\n", text.c_str());
    last_ = text;
    repeats_ = 1;
  }
  void flush() {
    if (repeats_ > 1) std::fprintf(stderr, "%s \u00d7%d\n", last_.c_str(), repeats_);
    repeats_ = 0;
    last_.clear();
  }
  ~LogPrinter() { flush(); }

 private:
  std::string last_;
  int repeats_ = 0;
};

}  // namespace

int runMain(int argc, char** argv) {
  CLI::App cli{
      "Drubo's Hotel: five nights at the reception of a hotel you should not have checked into."};
  cli.set_version_flag("--version", "drubos-hotel 0.1");
  std::string scene, dataDir = DH_DATA_DIR, prefsFile, stateDir, scenario, traceTarget;
  bool headless = false, listScripts = false, listFlagsOpt = false, listScenes = false,
       verbose = false;
  int frames = 0;
  unsigned shuffle = 0;
  cli.add_option("--scene", scene, "Start at this scene instead of the launch scene");
  cli.add_option("--data", dataDir, "The data folder (scenes/ and prefabs/)")
      ->capture_default_str();
  cli.add_option("--prefs", prefsFile, "Preferences file (default: the user's config folder)");
  cli.add_option("--state", stateDir,
                 "Folder of the checkpoint a game is continued from (default: the user's state "
                 "folder; a scenario given none keeps it in memory)");
  cli.add_flag("--headless", headless, "Run without a window, sound or GPU");
  cli.add_option("--scenario", scenario, "Run a scenario file headless and check its expectations");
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
  // A run with its own preferences file keeps its window and sound settings beside it.
  if (!prefsFile.empty() && window.settingsFile.empty())
    window.settingsFile =
        (std::filesystem::path(prefsFile).parent_path() / "frontend.json").string();
#endif
  GameServices services;
  services.preferences = std::make_unique<FilePreferences>(
      prefsFile.empty() ? configPath("preferences.json") : prefsFile);
  // Only a game played in its window keeps the player's own checkpoint; headless runs,
  // scenarios and screenshots keep theirs in memory unless they are given a folder.
  bool played = !headless && scenario.empty();
#ifdef DH_HAVE_FRONTEND
  played = played && window.screenshot.empty();
#endif
  if (!stateDir.empty())
    services.checkpointFile = (std::filesystem::path(stateDir) / "checkpoint.json").string();
  else if (played)
    services.checkpointFile = statePath("checkpoint.json");
  // Headless runs and scenarios only record an address in the trace; they open nothing.
  if (!headless && scenario.empty())
    services.urlOpener = [](const std::string& url) { return openInBrowser(url); };
  Game game(registry, std::move(services));
  game.setSceneLibrary(library);
  game.world().setShuffleSeed(shuffle);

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
