// The scene file's "navigation" setting: the agent the mesh is cut for.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/nav/Navigation.h"

namespace dh::engine {

// {"agentRadius", "agentHeight", "agentClimb", "agentSlope"}, each optional; throws SceneError
// naming the file and the field for a value that is not a number in its range.
NavSettings readNavSettings(const nlohmann::json& j, const std::string& file,
                            const std::string& where);

}  // namespace dh::engine
