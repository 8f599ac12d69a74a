// What a scene file may ask of the engine: names that stay inside the data folder, a cap on the
// objects its prefabs expand to, and numbers the physics world can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dh::engine {

struct PlanObject;
struct MeshRenderer;

// "" when `name` is a scene or prefab name (letters, digits, space, '_' and '-', at most
// kMaxNameLength of them), else what is wrong with it. A name is never a path: it cannot leave
// the data folder.
std::string nameProblem(std::string_view name);
inline constexpr size_t kMaxNameLength = 64;

// The most objects a scene may expand to, prefabs included: well above the largest real scene.
inline constexpr size_t kMaxSceneObjects = 100000;
// What else a scene costs once built and drawn, counted over the whole expanded scene: each cap
// is far above the largest real scene, and a scene within all of them loads in seconds and in
// well under a gigabyte.
inline constexpr size_t kMaxSceneComponents = 100000;
inline constexpr size_t kMaxSceneLights = 256;
// Colliders piled in one place each meet all the others when contacts are first found.
inline constexpr size_t kMaxSceneColliders = 4000;
inline constexpr size_t kMaxSceneMeshes = 20000;
inline constexpr long long kMaxSceneRainDrops = 100000;
// Vertices of the drawn meshes, each shape counted at what the renderer builds for it.
inline constexpr long long kMaxSceneVertices = 4000000;
// The longest string a component's field may hold (a line of text, a label, a name).
inline constexpr size_t kMaxFieldText = 4096;

// Counts objects and components as a scene is expanded, so a nest of prefabs that multiply is
// refused before the memory is spent.
class ExpansionBudget {
 public:
  // One more object, written at `file`/`where` while `prefabs` (outermost first) are being
  // expanded; throws SceneError once the scene passes the cap.
  void take(const std::string& file, const std::string& where,
            const std::vector<std::string>& prefabs);
  // `count` more components, as take() does for objects.
  void takeComponents(size_t count, const std::string& file, const std::string& where,
                      const std::vector<std::string>& prefabs);
  size_t used() const { return used_; }

 private:
  size_t used_ = 0;
  size_t components_ = 0;
};

// The drawn vertices, lights, colliders and rain drops of the expanded scene are within their
// caps; throws SceneError naming the file and JSON path of the component that passes one.
// Counts never overflow: they add in 64 bits what each component's checked fields allow.
void checkSceneCosts(const PlanObject& sceneRoot);

// At least as many vertices as the renderer builds for this mesh: a primitive's own, a kit
// shape's from its points, sides and text.
long long meshVertices(const MeshRenderer& mesh);

// Every position, rotation and scale in the plan, and every collider's and mover's size, is
// finite and inside the physics world (kWorldLimit), parents' transforms included; throws
// SceneError naming the file and JSON path of the first that is not.
void checkWorldBounds(const PlanObject& sceneRoot);

}  // namespace dh::engine
