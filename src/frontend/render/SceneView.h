// What the renderer needs from the world for one frame, gathered without touching GL: the
// camera's matrices already turned into GL's conventions, the meshes in view (what lies outside
// the frustum is left out), the lights that matter most to this view, and for each mesh the
// lights that reach it, so a pixel pays only for those.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "core/Math.h"

namespace dh::engine {
class World;
struct Camera;
enum class Primitive;
}  // namespace dh::engine

namespace dh::frontend {

struct DrawItem {
  engine::Primitive primitive;
  glm::mat4 model{1.0f};
  Vec4 color{1, 1, 1, 1};
  float emissive = 0.0f;
  float distance = 0.0f;  // from the eye, for sorting see-through items
  Vec3 center{0, 0, 0};   // a sphere around all of it, in the world
  float radius = 0.0f;
  uint32_t lights = 0;  // bit i: the view's light i reaches it
  bool figure = false;  // a posed figure's part: lit by the few lights that matter most
  // Several copies in one draw (rain): index into SceneView::instances, each copy placed at
  // its offset in the model's space and scaled by `instanceScale` there.
  int instances = -1;
  Vec3 instanceScale{1, 1, 1};
  // Drawn from the light map: its entry in the bake (-1: lit forward), the whole mesh's
  // placement, and the part of its unit box this piece is (-0.5..0.5 each way). A baked piece is
  // placed from the whole, so pieces meet without a crack.
  int baked = -1;
  bool shade = false;  // a contact shade (see SceneView::shades)
  glm::mat4 whole{1.0f};
  Vec3 pieceLow{-0.5f, -0.5f, -0.5f}, pieceHigh{0.5f, 0.5f, 0.5f};
  // The mesh's material name (owned by the mesh, valid while the frame is drawn); null: none.
  const std::string* material = nullptr;
  // A shape of the mesh kit (its id in the MeshKit), drawn instead of the primitive; -1 for a
  // primitive. Kit shapes are lit forward.
  int kit = -1;
  const void* mesh = nullptr;  // the mesh component it draws (for the bake's questions)
};

struct LightItem {
  int kind = 0;  // 0 point, 1 spot, 2 directional (the shader's numbering)
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};  // where it shines (spot and directional)
  Vec3 color{1, 1, 1};      // times intensity
  float range = 10.0f;
  float cosOuter = 0.0f, cosInner = 0.0f;  // spot cone edges
  bool baked = false;                      // in the light map: baked meshes do not light it again
  const void* source = nullptr;            // the light component it comes from
};

inline constexpr int kMaxLightsHigh = 16, kMaxLightsLow = 4;  // at most 32 (a bit each)

class LightBake;
class MeshKit;
class FigurePoser;

struct SceneView {
  bool hasCamera = false;
  const engine::Camera* camera = nullptr;
  glm::mat4 view{1.0f}, projection{1.0f};
  Vec3 eye{0, 0, 0};
  float nearPlane = 0.05f, farPlane = 200.0f;
  Vec3 clearColor{0, 0, 0};
  float exposure = 0.0f;  // stops
  bool motionBlur = false, ambientOcclusion = false;
  float vignette = 0.35f;  // how dark the view's edges go; 0 for a player who switched it off
  Vec3 ambient{0, 0, 0}, fogColor{0, 0, 0};
  float fogDensity = 0.0f;
  std::vector<DrawItem> opaque;       // near to far
  std::vector<DrawItem> transparent;  // far to near
  // Soft patches of shade on the floor under what moves (the bake casts no shadow of it): unit
  // quads laid flat, dark in the middle and fading to nothing at their rim; colour alpha is the
  // shade's strength. Drawn after the solid meshes, before what is see-through.
  std::vector<DrawItem> shades;
  std::vector<LightItem> lights;
  std::vector<std::vector<Vec3>> instances;
};

// Whether a light can add anything inside a sphere (its range, and a spot's cone).
bool lightReaches(const LightItem& light, Vec3 center, float radius);

// Our frame is left-handed (+z forward); GL's eye space looks down -z. The view matrix is the
// inverse of the camera's placement (scale ignored) followed by a flip of z.
glm::mat4 glView(Vec3 cameraPosition, const Quat& cameraRotation);

// The contact shade of a mesh placed by `model` (a unit shape of kind `p`) whose floor's top is
// at `floorY`: false when it hangs too high over the floor to cast one.
bool contactShade(engine::Primitive p, const glm::mat4& model, float floorY, DrawItem& shade);

// `fovScale` multiplies the camera's field of view (the player's option); `maxLights` keeps the
// strongest lights for this view. With a bake, still meshes are drawn from its light map (and
// it is kept up to date first); the lights in the map then reach only what moves. Kit shapes are
// drawn from `kit` (built there the first time they are seen); without one they are left out.
// With a poser, the figures' parts are drawn where their pose puts them (pose them first).
SceneView buildSceneView(const engine::World& world, float aspect, float fovScale, int maxLights,
                         LightBake* bake = nullptr, MeshKit* kit = nullptr,
                         const FigurePoser* figures = nullptr);

}  // namespace dh::frontend
