/*
 * Turns an already parsed game file into a scene name, throwing SceneError at the first fault it
 * meets.
 */
#include "engine/scene/GameFile.h"

#include "engine/scene/Limits.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

std::string launchSceneOf(const nlohmann::json& game, const std::string& path,
                          const SceneLibrary& library) {
  auto fail = [&](const std::string& where, const std::string& what) {
    throw SceneError(path + ": " + where + ": " + what);
  };
  if (!game.is_object()) fail("/", "expected a JSON object");
  for (auto& item : game.items())
    if (item.key() != "launch") fail("/" + item.key(), "unknown key (expected launch)");
  auto it = game.find("launch");
  // fail throws, so the iterator is never read when launch is absent.
  if (it == game.end() || !it->is_string()) fail("/launch", "expected the name of a scene");
  std::string name = it->get<std::string>();
  // Checked before the lookup, so a malformed name is not reported as a missing scene.
  if (auto why = nameProblem(name); !why.empty()) fail("/launch", why);
  if (!library.has(name)) fail("/launch", "no scene named \"" + name + "\"");
  return name;
}

}  // namespace dh::engine
