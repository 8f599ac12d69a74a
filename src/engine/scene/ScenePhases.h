// What the two phases of loading a scene share (ScenePrepare.cpp reads, expands and checks;
// SceneBuild.cpp builds): the prepared scene handed from one to the other, and how both read
// references and "Class.Operation" calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "engine/scene/Plan.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

struct SceneLibrary::File {
  std::string path;  // as shown in errors
  nlohmann::json root;
};

struct PreparedScene {
  std::unique_ptr<PlanObject> root;
  SceneSettings settings;
  // The scene file and its prefabs: the plan's components point into them.
  std::vector<std::shared_ptr<const void>> files;
};

// Where a reference written in a component points: "/a/b" from the scene root, anything else
// from the root of the file it was written in.
const PlanObject* resolvePlan(const PlanObject& sceneRoot, const PlanComponent& pc,
                              const std::string& path, const std::string& field = "");

void splitCall(const std::string& call, std::string& cls, std::string& op);

}  // namespace dh::engine
