// The checked, prefab-expanded form of a scene file, before anything exists in the world.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Math.h"

namespace dh::engine {

// The path of the file a piece of a plan was read from, as errors show it. Every object and
// component read from one file shares its one copy, which the scene library keeps.
class FilePath {
 public:
  FilePath() = default;
  FilePath(const std::string& path) : path_(&path) {}  // NOLINT: stands for the string
  FilePath(std::string&&) = delete;                    // it would outlive a temporary
  operator const std::string&() const { return str(); }
  const std::string& str() const {
    static const std::string none;
    return path_ ? *path_ : none;
  }

 private:
  const std::string* path_ = nullptr;
};

struct PlanComponent {
  std::string type;
  // The component's JSON object, "type" included: as written in its file (which the prepared
  // scene keeps), or a copy of it once an instance's overrides have set fields on it.
  const nlohmann::json* written = nullptr;
  std::optional<nlohmann::json> overridden;
  const nlohmann::json& fields() const { return overridden ? *overridden : *written; }
  nlohmann::json& editFields() {
    if (!overridden) overridden = *written;
    return *overridden;
  }
  FilePath file;  // where it was written, for errors
  std::string jsonPath;
  const struct PlanObject* refBase = nullptr;  // relative references start here
  // Fields set by an instance's overrides start from the root of the file that set them.
  std::map<std::string, const struct PlanObject*> fieldBase;
};

struct PlanObject {
  std::string name;
  std::string tag = "Untagged";
  std::string layer = "Default";
  bool active = true;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};  // Euler degrees
  Vec3 scale{1, 1, 1};
  std::vector<PlanComponent> components;
  std::vector<std::unique_ptr<PlanObject>> children;
  PlanObject* parent = nullptr;
  FilePath file;
  std::string jsonPath;
  // Where an instance's overrides last set the transform, when they did (errors about the
  // transform name that place rather than the prefab).
  FilePath placedIn;
  std::string placedAt;

  bool hasComponent(std::string_view type) const {
    for (auto& c : components)
      if (c.type == type) return true;
    return false;
  }
  PlanObject* child(std::string_view n) const {
    for (auto& c : children)
      if (c->name == n) return c.get();
    return nullptr;
  }
  // "a/b" below this object ("" is the object itself).
  PlanObject* findPath(const std::string& path) const;
  std::string path() const;  // from the scene root, without the root itself
};

}  // namespace dh::engine
