// What a scene file may ask of the engine: names that stay inside the data folder, a cap on the
// objects its prefabs expand to, and numbers the physics world can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dh::engine {

struct PlanObject;

// "" when `name` is a scene or prefab name (letters, digits, space, '_' and '-', at most
// kMaxNameLength of them), else what is wrong with it. A name is never a path: it cannot leave
// the data folder.
std::string nameProblem(std::string_view name);
inline constexpr size_t kMaxNameLength = 64;

// The most objects a scene may expand to, prefabs included: well above the largest real scene.
inline constexpr size_t kMaxSceneObjects = 100000;

// Counts objects as a scene is expanded, so a nest of prefabs that multiply is refused before
// the memory is spent.
class ExpansionBudget {
 public:
  // One more object, written at `file`/`where` while `prefabs` (outermost first) are being
  // expanded; throws SceneError once the scene passes the cap.
  void take(const std::string& file, const std::string& where,
            const std::vector<std::string>& prefabs);
  size_t used() const { return used_; }

 private:
  size_t used_ = 0;
};

// Every position, rotation and scale in the plan, and every collider's and mover's size, is
// finite and inside the physics world (kWorldLimit), parents' transforms included; throws
// SceneError naming the file and JSON path of the first that is not.
void checkWorldBounds(const PlanObject& sceneRoot);

}  // namespace dh::engine
