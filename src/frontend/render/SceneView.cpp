#include "frontend/render/SceneView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Builtins.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

glm::mat4 glView(Vec3 position, const Quat& rotation) {
  const glm::mat4 place = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(place);
}

namespace {

// How much a light can add at the eye's surroundings: its strength, fading with how far the
// edge of its reach is from the eye. Directional lights always count.
float relevance(const LightItem& l, Vec3 eye) {
  if (l.kind == 2) return 1e9f;
  const float strength = std::max({l.color.r, l.color.g, l.color.b});
  const float gap = std::max(0.0f, glm::length(l.position - eye) - l.range);
  return strength / (1.0f + gap * gap);
}

}  // namespace

SceneView buildSceneView(const World& world, float aspect, float fovScale, int maxLights) {
  SceneView v;
  const SceneSettings& s = world.settings();
  v.ambient = s.ambient;
  v.fogColor = s.fogColor;
  v.fogDensity = s.fogDensity;

  Camera* cam = world.activeCamera();
  if (cam) {
    const Object& o = cam->owner();
    v.hasCamera = true;
    v.camera = cam;
    v.eye = o.position();
    v.view = glView(v.eye, o.worldRotation());
    v.nearPlane = std::max(0.001f, cam->nearPlane);
    v.farPlane = std::max(v.nearPlane * 2, cam->farPlane);
    const float fov = std::clamp(cam->fieldOfView * fovScale, 5.0f, 170.0f);
    v.projection =
        glm::perspective(glm::radians(fov), std::max(aspect, 1e-3f), v.nearPlane, v.farPlane);
    v.clearColor = cam->clearColor;
    v.exposure = cam->exposure;
    v.motionBlur = cam->motionBlurOn;
    v.ambientOcclusion = cam->ambientOcclusionOn;
  }

  std::vector<LightItem> lights;
  for (Object* o : world.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (auto* m = dynamic_cast<const MeshRenderer*>(c.get())) {
        if (m->color.a <= 0.0f) continue;
        DrawItem d{m->primitive, o->worldMatrix(), m->color, m->emissive, 0.0f};
        d.distance = glm::length(Vec3(d.model[3]) - v.eye);
        (m->color.a < 1.0f ? v.transparent : v.opaque).push_back(d);
      } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
        if (l->intensity <= 0.0f) continue;
        LightItem li;
        li.kind = l->kind == LightKind::Point ? 0 : l->kind == LightKind::Spot ? 1 : 2;
        li.position = o->position();
        li.direction = glm::normalize(rotate(o->worldRotation(), Vec3(0, 0, 1)));
        li.color = l->color * l->intensity;
        li.range = std::max(0.01f, l->range);
        const float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        li.cosOuter = std::cos(half);
        li.cosInner = std::cos(half * 0.8f);
        lights.push_back(li);
      }
    }
  }
  std::stable_sort(lights.begin(), lights.end(), [&](const LightItem& a, const LightItem& b) {
    return relevance(a, v.eye) > relevance(b, v.eye);
  });
  if (static_cast<int>(lights.size()) > maxLights) lights.resize(std::max(0, maxLights));
  v.lights = std::move(lights);
  // Near to far: what is hidden behind a nearer wall fails the depth test before it is shaded.
  std::stable_sort(v.opaque.begin(), v.opaque.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::stable_sort(v.transparent.begin(), v.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  return v;
}

}  // namespace dh::frontend
