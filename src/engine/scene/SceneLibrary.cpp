/*
 * Finds scenes in the data folder and joins the two loading phases. Names are checked before they
 * count as scenes, both when listing the folder and when asking for one. The launch scene is read
 * from the game file through the same cache of parsed files as scenes, and instantiating a scene
 * prepares it in full before building it.
 */
#include "engine/scene/SceneLibrary.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/GameFile.h"
#include "engine/scene/Limits.h"
#include "engine/scene/ScenePhases.h"

namespace dh::engine {

namespace fs = std::filesystem;
using nlohmann::json;

SceneLibrary::SceneLibrary(const ScriptRegistry& registry, std::string dataDir)
    : registry_(registry), dataDir_(std::move(dataDir)) {}

SceneLibrary::~SceneLibrary() = default;

std::vector<std::string> SceneLibrary::sceneNames() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (auto& e : fs::directory_iterator(fs::path(dataDir_) / "scenes", ec))
    if (e.path().extension() == ".json" && e.is_regular_file(ec) &&
        nameProblem(e.path().stem().string()).empty())
      names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool SceneLibrary::has(const std::string& name) const {
  std::error_code ec;
  return nameProblem(name).empty() &&
         fs::is_regular_file(fs::path(dataDir_) / "scenes" / (name + ".json"), ec);
}

std::string SceneLibrary::launchScene() {
  std::string path = (fs::path(dataDir_) / kGameFile).string();
  std::error_code ec;
  if (!fs::is_regular_file(path, ec))
    throw SceneError(path + ": no game file (it names the launch scene: {\"launch\": \"NAME\"})");
  return launchSceneOf(file(path)->root, path, *this);
}

std::vector<Object*> SceneLibrary::instantiate(const std::string& name, World& world) {
  // The prepared scene is a temporary that lives until build() returns.
  return build(*prepare(name), world);
}

}  // namespace dh::engine
