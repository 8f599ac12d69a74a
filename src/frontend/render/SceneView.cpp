#include "frontend/render/SceneView.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "engine/Builtins.h"
#include "engine/World.h"
#include "frontend/render/FigurePose.h"
#include "frontend/render/LightBake.h"
#include "frontend/render/MeshKit.h"
#include "frontend/render/Occlusion.h"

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

// A kit shape is a small thing lit forward: the lamps nearest it give nearly all its light, and
// each further lamp costs every one of its pixels again.
constexpr int kMostKitLights = 4;

// Of the lights in `mask`, the `most` that add the most at `at`.
uint32_t strongestAt(const std::vector<LightItem>& lights, uint32_t mask, Vec3 at, int most) {
  if (std::popcount(mask) <= most) return mask;
  std::vector<std::pair<float, int>> byStrength;
  for (size_t i = 0; i < lights.size(); ++i)
    if (mask & (1u << i)) byStrength.emplace_back(-relevance(lights[i], at), static_cast<int>(i));
  std::partial_sort(byStrength.begin(), byStrength.begin() + most, byStrength.end());
  uint32_t kept = 0;
  for (int k = 0; k < most; ++k) kept |= 1u << byStrength[static_cast<size_t>(k)].second;
  return kept;
}

// A figure is many small parts close together, each lit forward: the fewer lights that matter
// most at each part light it, which the eye cannot tell from all of them on a moving body and
// which keeps a figure filling the view at the desk from costing every lamp per part.
constexpr int kFigureLights = 3;

// Big boxes and planes are drawn in pieces about this long (metres), at most this many a side.
constexpr float kPieceSize = 3.0f;
constexpr int kMostPieces = 8;

// The radius of a sphere about the centre that holds the unit shape.
float shapeRadius(Primitive p) {
  switch (p) {
    case Primitive::Box:
      return 0.8661f;
    case Primitive::Sphere:
      return 0.5f;
    case Primitive::Capsule:
      return 1.0f;
    case Primitive::Plane:
    case Primitive::Quad:
    case Primitive::Cylinder:
      return 0.7072f;
    default:  // the kit's shapes have their own bounds
      break;
  }
  return 1.0f;
}

float largestScale(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The six planes of the view (inward normals, normalised), from the view-projection matrix.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
      planes[i * 2] = row(3) + row(i);
      planes[i * 2 + 1] = row(3) - row(i);
    }
    for (auto& p : planes) p /= std::max(1e-12f, glm::length(Vec3(p)));
  }
  bool sees(Vec3 c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Below an animator, an agent, a mover or a figure: a mesh that will move is never baked.
bool canMove(const Object& o) {
  for (const Object* a = &o; a; a = a->parentObject())
    for (const auto& c : a->components()) {
      const std::string_view type = c->typeName();
      if (type == AnimatorComponent::kType || type == NavAgentComponent::kType ||
          type == CharacterMoverComponent::kType || type == FigureRole::kType)
        return true;
    }
  return false;
}

}  // namespace

bool lightReaches(const LightItem& l, Vec3 c, float r) {
  if (l.kind == 2) return true;
  const Vec3 d = c - l.position;
  const float dist2 = glm::dot(d, d);
  if (dist2 >= (l.range + r) * (l.range + r)) return false;
  if (l.kind != 1 || dist2 <= r * r) return true;
  // A sphere against the cone: how far the centre lies outside the cone's slanted side.
  const float along = glm::dot(d, l.direction);
  const float across = std::sqrt(std::max(0.0f, dist2 - along * along));
  const float sinOuter = std::sqrt(std::max(0.0f, 1.0f - l.cosOuter * l.cosOuter));
  return across * l.cosOuter - along * sinOuter <= r;
}

namespace {

// The lowest point of a placed unit shape (a capsule's unit shape runs 2 high).
float bottomOf(Primitive p, const glm::mat4& m) {
  const float ys = p == Primitive::Capsule ? 1.0f : 0.5f;
  float lo = 1e30f;
  for (int c = 0; c < 8; ++c) {
    const glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? ys : -ys, (c & 4) ? 0.5f : -0.5f, 1);
    lo = std::min(lo, (m * corner).y);
  }
  return lo;
}

// Contact shade: as strong as this where the mesh touches the floor, gone this high above it.
constexpr float kShadeStrength = 0.55f, kShadeHeight = 1.0f;
// The patch is this much wider than the mesh's footprint, and never narrower than the least.
constexpr float kShadeSpread = 1.5f, kShadeLeast = 0.35f;
// A mesh whose longest side is shorter than this (metres) casts no contact shade.
constexpr float kShadeSmallest = 0.25f;
// A still box narrower than this (metres) along either of its larger sides hides nothing.
constexpr float kLeastCover = 0.5f;
// How far under a mesh's bottom its floor is looked for.
constexpr float kShadeReach = 2.5f;

}  // namespace

bool contactShade(Primitive p, const glm::mat4& model, float floorY, DrawItem& shade) {
  const float height = std::max(0.0f, bottomOf(p, model) - floorY);
  const float fade = 1.0f - height / kShadeHeight;
  // Too faint to see, or a thing too small to shade more than the bake's occlusion does (a
  // handle, a number plate): no patch, and no draw spent on it.
  if (fade <= 0.3f || largestScale(model) < kShadeSmallest) return false;
  // The footprint along the mesh's own x and z, laid flat: a door leaf's shade turns with it.
  auto flat = [](Vec3 axis) {
    Vec3 f(axis.x, 0.0f, axis.z);
    const float len = glm::length(f);
    if (len < 1e-6f) return Vec3(0);
    return f / len * std::max(len * kShadeSpread, kShadeLeast);
  };
  Vec3 across = flat(Vec3(model[0])), along = flat(Vec3(model[2]));
  if (glm::length(across) < 1e-6f || glm::length(along) < 1e-6f) {
    // A mesh turned on its side: a round patch its size.
    const float r = std::max(largestScale(model) * kShadeSpread, kShadeLeast);
    across = Vec3(r, 0, 0);
    along = Vec3(0, 0, r);
  }
  const Vec3 at(model[3].x, floorY + 0.01f, model[3].z);
  shade = DrawItem{Primitive::Quad};
  shade.shade = true;
  shade.model =
      glm::mat4(glm::vec4(across, 0), glm::vec4(along, 0), glm::vec4(0, 1, 0, 0), glm::vec4(at, 1));
  shade.color = Vec4(0, 0, 0, kShadeStrength * fade * fade);
  shade.center = at;
  shade.radius = 0.5f * (glm::length(across) + glm::length(along));
  return true;
}

SceneView buildSceneView(const World& world, float aspect, float fovScale, int maxLights,
                         LightBake* bake, MeshKit* kit, const FigurePoser* figures) {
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
  // Without a camera nothing is drawn, but the lists are still gathered (and tested) whole.
  const Frustum frustum(v.projection * v.view);
  auto keep = [&](DrawItem d) {
    if (v.hasCamera && !frustum.sees(d.center, d.radius)) return;
    d.distance = glm::length(d.center - v.eye);
    (d.color.a < 1.0f ? v.transparent : v.opaque).push_back(d);
  };

  std::vector<LightItem> lights;
  std::vector<BakeMesh> bakeMeshes;
  std::vector<BakeLight> bakeLights;
  for (Object* o : world.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      const std::string_view type = c->typeName();
      if (type == MeshRenderer::kType) {
        const auto* m = static_cast<const MeshRenderer*>(c.get());
        if (m->color.a <= 0.0f || (figures && figures->hidden(*o))) continue;
        DrawItem d{m->primitive, figures ? figures->worldMatrix(*o) : o->worldMatrix(), m->color,
                   m->emissive, 0.0f};
        if (figures && figures->posed(*o)) {
          d.figure = true;
          d.emissive = std::max(d.emissive, figures->glow(*o));
        }
        d.whole = d.model;
        if (!m->material.empty()) d.material = &m->material;
        if (m->isKitShape()) {
          // The kit's shapes are lit forward, whole: the light map holds boxes, planes, quads
          // and cylinders.
          if (!kit) continue;
          d.kit = kit->shapeOf(*m, o->life(), d.model);
          const KitShape& shape = kit->shape(d.kit);
          if (shape.mesh.indices.empty()) continue;
          d.center = Vec3(d.model * glm::vec4(shape.center, 1.0f));
          d.radius = shape.radius * largestScale(d.model);
          // The bake sees the box around it: it casts shadows and shades its foot, and the
          // lamps it cannot see are left out of its own lighting.
          if (bake && m->color.a >= 1.0f) {
            const glm::mat4 box =
                d.model *
                glm::scale(glm::translate(glm::mat4(1.0f), (shape.low + shape.high) * 0.5f),
                           glm::max(shape.high - shape.low, Vec3(1e-3f)));
            bakeMeshes.push_back(
                {m, o->life(), Primitive::Box, box, !bake->knows(m) && canMove(*o), true});
            d.mesh = m;
          }
          keep(d);
          continue;
        }
        // Solid meshes are the bake's to judge; until it has, each piece names its mesh.
        if (bake && m->color.a >= 1.0f) {
          d.baked = static_cast<int>(bakeMeshes.size());
          bakeMeshes.push_back(
              {m, o->life(), m->primitive, d.model, !bake->knows(m) && canMove(*o)});
        }
        // A floor or a wall as one mesh would be lit everywhere by every lamp that reaches any
        // part of it, and shaded in full all over for its nearest corner; cut into pieces, each
        // piece takes only the lamps near it, and a piece far off is shaded more cheaply. Solid
        // boxes and flat planes cut without a seam; see-through ones stay whole for their
        // blending.
        const bool cuttable =
            (m->primitive == Primitive::Box || m->primitive == Primitive::Plane) &&
            m->color.a >= 1.0f;
        glm::ivec3 cuts(1);
        if (cuttable)
          for (int k = 0; k < 3; ++k)
            cuts[k] =
                std::clamp(static_cast<int>(std::ceil(glm::length(Vec3(d.model[k])) / kPieceSize)),
                           1, kMostPieces);
        const glm::mat4 whole = d.model;
        const Vec3 piece = Vec3(1.0f) / Vec3(cuts);
        for (int i = 0; i < cuts.x; ++i)
          for (int j = 0; j < cuts.y; ++j)
            for (int k = 0; k < cuts.z; ++k) {
              const Vec3 at = (Vec3(i, j, k) + 0.5f) * piece - 0.5f;
              d.model = whole * glm::scale(glm::translate(glm::mat4(1.0f), at), piece);
              d.whole = whole;
              d.pieceLow = Vec3(i, j, k) / Vec3(cuts) - 0.5f;
              d.pieceHigh = Vec3(i + 1, j + 1, k + 1) / Vec3(cuts) - 0.5f;
              d.center = Vec3(d.model[3]);
              d.radius = shapeRadius(m->primitive) * largestScale(d.model);
              keep(d);
            }
      } else if (type == RainComponent::kType) {
        const auto* r = static_cast<const RainComponent*>(c.get());
        if (r->color.a <= 0.0f || r->count() == 0) continue;
        std::vector<Vec3> drops(static_cast<size_t>(r->count()));
        Vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < r->count(); ++i) {
          drops[static_cast<size_t>(i)] = r->dropPosition(i);
          lo = glm::min(lo, drops[static_cast<size_t>(i)]);
          hi = glm::max(hi, drops[static_cast<size_t>(i)]);
        }
        DrawItem d{Primitive::Box, o->worldMatrix(), r->color, r->emissive, 0.0f};
        d.whole = d.model;
        d.center = Vec3(d.model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        d.radius = (glm::length(hi - lo) * 0.5f + glm::length(r->dropSize)) * largestScale(d.model);
        d.instances = static_cast<int>(v.instances.size());
        d.instanceScale = r->dropSize;
        v.instances.push_back(std::move(drops));
        keep(d);
      } else if (type == Light::kType) {
        const auto* l = static_cast<const Light*>(c.get());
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
        li.source = l;
        lights.push_back(li);
        if (bake) bakeLights.push_back({l, o->life(), li});
      }
    }
  }
  if (bake) {
    std::vector<int> entryOf;
    std::vector<char> lightBaked;
    bake->sync(bakeMeshes, bakeLights, entryOf, lightBaked);
    for (DrawItem& d : v.opaque)
      if (d.baked >= 0) d.baked = entryOf[static_cast<size_t>(d.baked)];
    for (size_t i = 0; i < lights.size(); ++i) lights[i].baked = lightBaked[i] != 0;
    // What moves is drawn forward and casts no baked shadow: a soft shade on its floor instead.
    for (const BakeMesh& m : bakeMeshes) {
      if (!bake->drawnForward(m.id)) continue;
      const Vec3 at(m.model[3]);
      const float bottom = bottomOf(m.primitive, m.model);
      float floorY = 0.0f;
      DrawItem shade;
      if (!bake->floorBelow(Vec3(at.x, bottom + 0.05f, at.z), kShadeReach, floorY) ||
          !contactShade(m.primitive, m.model, floorY, shade))
        continue;
      if (v.hasCamera && !frustum.sees(shade.center, shade.radius)) continue;
      shade.distance = glm::length(shade.center - v.eye);
      v.shades.push_back(shade);
    }
  }
  // What the still walls hide is left out before anything is lit or drawn. The walls are the
  // solid boxes drawn from the light map (each whole once; its pieces come one after another)
  // at least kLeastCover across both their larger sides: a skirting board or a step hides
  // little and costs as much to draw into the picture.
  if (bake && v.hasCamera) {
    OcclusionBuffer walls(v.projection * v.view, v.eye);
    std::vector<std::pair<float, const glm::mat4*>> covers;  // by distance, nearest first
    for (const DrawItem& d : v.opaque) {
      if (d.baked < 0 || d.primitive != Primitive::Box ||
          (!covers.empty() && *covers.back().second == d.whole))
        continue;
      float side[3];
      for (int k = 0; k < 3; ++k) side[k] = glm::length(Vec3(d.whole[k]));
      std::sort(side, side + 3);
      if (side[1] >= kLeastCover) covers.emplace_back(d.distance, &d.whole);
    }
    // Nearest first, so the pixels a wall covers need not be drawn again for what lies behind.
    std::stable_sort(covers.begin(), covers.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, whole] : covers) walls.addBox(*whole);
    if (!walls.empty())
      for (auto* list : {&v.opaque, &v.transparent, &v.shades})
        std::erase_if(*list, [&](const DrawItem& d) { return walls.hides(d.center, d.radius); });
  }
  std::stable_sort(lights.begin(), lights.end(), [&](const LightItem& a, const LightItem& b) {
    return relevance(a, v.eye) > relevance(b, v.eye);
  });
  const int most = std::clamp(maxLights, 0, 32);
  if (static_cast<int>(lights.size()) > most) lights.resize(static_cast<size_t>(most));
  v.lights = std::move(lights);
  for (auto* list : {&v.opaque, &v.transparent})
    for (DrawItem& d : *list) {
      for (size_t i = 0; i < v.lights.size(); ++i)
        if (!(d.baked >= 0 && v.lights[i].baked) && lightReaches(v.lights[i], d.center, d.radius) &&
            !(bake && d.mesh && v.lights[i].baked &&
              bake->blockedFrom(d.mesh, v.lights[i].source, v.lights[i])))
          d.lights |= 1u << i;
      if (d.figure)
        d.lights = strongestAt(v.lights, d.lights, d.center, kFigureLights);
      else if (d.kit >= 0)
        d.lights = strongestAt(v.lights, d.lights, d.center, kMostKitLights);
    }
  // Near to far, by the far side of each mesh: what is hidden behind a nearer one fails the
  // depth test before it is shaded. Counted by the far side, the things standing in a room go
  // before the floor, walls and ceiling around them (whose centres may well be nearer), so the
  // shell's pixels behind the furniture are never shaded only to be drawn over.
  std::stable_sort(v.opaque.begin(), v.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.distance + a.radius < b.distance + b.radius;
  });
  std::stable_sort(v.transparent.begin(), v.transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  return v;
}

}  // namespace dh::frontend
