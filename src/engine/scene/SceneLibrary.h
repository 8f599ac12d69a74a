// Scene files and prefabs: read, checked in full, then built into the world. A scene that fails
// its checks is never half-built: every error is found before the first object is created.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Printable.h"
#include "core/ScriptRegistry.h"

namespace dh::engine {

class World;
class Object;

// "file: /json/path: what was expected". Names and values quoted from a file reach the
// terminal escaped (no control bytes, no direction marks, no NUL to cut the message short) and
// the message stays of a length a reader can take in.
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(const std::string& what)
      : std::runtime_error(printableText(shortened(what, kMaxMessage))) {}
  static constexpr size_t kMaxMessage = 1000;
};

struct PlanObject;
// A scene read and checked in full, ready to be built.
struct PreparedScene;

class SceneLibrary {
 public:
  // `dataDir` holds scenes/NAME.json and prefabs/NAME.json.
  SceneLibrary(const ScriptRegistry& registry, std::string dataDir);
  ~SceneLibrary();

  std::vector<std::string> sceneNames() const;
  // The scene the game starts with, as the game file (game.json) names it; throws SceneError
  // when that file is missing or does not name a scene of this library. No scene is read.
  std::string launchScene();
  bool has(const std::string& name) const;
  // A scene of the data folder (looked up among the listed names, so a stored name can never
  // lead outside it) whose settings say "checkpoint": true. Its file is read and its settings
  // checked as a load does: a scene that cannot be read, or whose settings are wrong, is no
  // checkpoint scene.
  bool isCheckpointScene(const std::string& name);
  const std::string& dataDir() const { return dataDir_; }

  // Reads and checks a scene; throws SceneError on the first fault found.
  std::shared_ptr<PreparedScene> prepare(const std::string& name);
  void validate(const std::string& name);
  // Adds a prepared scene's objects to `world` (clearing nothing) and returns them in scene
  // order; this cannot fail.
  std::vector<Object*> build(const PreparedScene& scene, World& world);
  // prepare() and build() in one.
  std::vector<Object*> instantiate(const std::string& name, World& world);

  // Deepest nesting of a scene or prefab file that is accepted.
  static constexpr int kMaxDepth = 64;

 private:
  struct File;
  // A file read and parsed once, kept for the library's life.
  const std::shared_ptr<const File>& file(const std::string& path);
  // The scene's plan, and in `read` the files it was written in (its components point into them).
  std::unique_ptr<PlanObject> plan(const std::string& scene,
                                   std::vector<std::shared_ptr<const void>>& read);

  const ScriptRegistry& registry_;
  std::string dataDir_;
  std::map<std::string, std::shared_ptr<const File>> files_;
};

}  // namespace dh::engine
