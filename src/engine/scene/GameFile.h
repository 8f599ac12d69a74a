// The game file in the data folder: the one place that names the scene the game starts with,
// so no scene has to be read to find it.
//
//   {"launch": "Logo"}
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace dh::engine {

class SceneLibrary;

inline constexpr const char* kGameFile = "game.json";

// The launch scene named by a game file read from `path`; throws SceneError naming the file
// and the JSON path when it names no scene of `library`.
std::string launchSceneOf(const nlohmann::json& game, const std::string& path,
                          const SceneLibrary& library);

}  // namespace dh::engine
