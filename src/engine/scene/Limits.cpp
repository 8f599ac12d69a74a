/*
 * Refuses scenes that ask too much of the engine, throwing a SceneError that names the file and
 * the place in it. The budget is charged while prefabs are still being expanded, so it can stop a
 * runaway nest early. The two walks need the finished plan: each descends from the scene root,
 * parents before children, and reads the components it cares about into throwaway instances
 * through the loader's ApplyingVisitor. One walk adds up drawing and physics costs, the other
 * carries transforms down the tree to find where things end up.
 */
#include "engine/scene/Limits.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Physics.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

// An empty result means the name is fine. Length is tested before the characters, so the message
// that quotes the name never repeats more than kMaxNameLength bytes of it.
std::string nameProblem(std::string_view name) {
  if (name.empty()) return "expected a name";
  if (name.size() > kMaxNameLength)
    return "a name is at most " + std::to_string(kMaxNameLength) + " characters";
  for (char c : name) {
    // Spelled-out ASCII ranges don't depend on the locale, and they refuse '.', '/' and '\\' as
    // well as each byte of a non-ASCII letter.
    bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == ' ' || c == '_' || c == '-';
    if (!fits)
      return "\"" + std::string(name) +
             "\" is not a name (letters, digits, spaces, '_' and '-' only; never a path)";
  }
  return "";
}

void ExpansionBudget::take(const std::string& file, const std::string& where,
                           const std::vector<std::string>& prefabs) {
  // Counts first, then compares: object 100000 passes and object 100001 throws.
  if (++used_ <= kMaxSceneObjects) return;
  std::string chain;
  // Prefab names are joined outermost first, so A holding B reads "A > B"; with no prefab open the
  // message leaves the note out.
  for (auto& p : prefabs) chain += (chain.empty() ? "" : " > ") + p;
  throw SceneError(file + ": " + where + ": the scene expands to more than " +
                   std::to_string(kMaxSceneObjects) + " objects" +
                   (chain.empty() ? "" : " (prefabs being expanded: " + chain + ")"));
}

void ExpansionBudget::takeComponents(size_t count, const std::string& file,
                                     const std::string& where,
                                     const std::vector<std::string>& prefabs) {
  // components_ never passes the cap, so the sum cannot wrap.
  if (count <= kMaxSceneComponents && components_ + count <= kMaxSceneComponents) {
    // The total grows only when the whole batch fits. With 99990 already taken, 10 more are
    // accepted, while 11 throw and leave the total as it was.
    components_ += count;
    return;
  }
  std::string chain;
  for (auto& p : prefabs) chain += (chain.empty() ? "" : " > ") + p;
  throw SceneError(file + ": " + where + ": the scene expands to more than " +
                   std::to_string(kMaxSceneComponents) + " components" +
                   (chain.empty() ? "" : " (prefabs being expanded: " + chain + ")"));
}

// An estimate worked out from the fields alone, with no mesh built. It has to stay at or above
// what the renderer makes for each primitive, so a change to the renderer's tessellation must be
// matched here.
long long meshVertices(const MeshRenderer& m) {
  // Flat shapes have their corners; round ones their rings of 24 segments; a kit shape a ring
  // of `sides` (at most 64) at each point of its profile or path.
  const long long ring = std::clamp(m.sides, 3, 64) + 1;
  // An empty point list is counted as if it held `otherwise` points, so a shape without points of
  // its own still has a cost.
  auto points = [](const std::vector<Vec3>& p, long long otherwise) {
    return p.empty() ? otherwise : static_cast<long long>(p.size());
  };
  switch (m.primitive) {
    case Primitive::Box:
      return 24;
    case Primitive::Plane:
    case Primitive::Quad:
      return 4;
    case Primitive::Cylinder:
      return 4 * 25 + 2;
    case Primitive::Rounded:
      return 6 * 12 * 12;  // a grid on each face, its edges rounded in a few facets
    case Primitive::Lathe:
      // With 24 sides and a 5-point profile: 2 * 25 * (5 + 1) = 300.
      return 2 * ring * (points(m.profile, 2) + 1);
    case Primitive::Extrude:
      return 6 * points(m.outline, 4);
    case Primitive::Tube:
      return ring * (points(m.path, 2) + 2);
    case Primitive::Label:
      // Runs of a glyph's rows, four corners each.
      return 1024 * static_cast<long long>(m.text.size());
    case Primitive::Sphere:
    case Primitive::Capsule:
    default:
      return 19 * 25;
  }
}

namespace {

// Running totals for one scene. Each is compared with its cap as soon as it grows, so the error
// names the component that crossed the line.
struct CostWalk {
  size_t lights = 0, colliders = 0, meshes = 0;
  long long drops = 0, vertices = 0;

  [[noreturn]] static void over(const PlanComponent& pc, const std::string& what, long long cap) {
    throw SceneError(pc.file.str() + ": " + pc.jsonPath + ": the scene holds more than " +
                     std::to_string(cap) + " " + what);
  }

  // Fills a default-constructed component from its JSON, which must already have passed the field
  // checks. References resolve to null, because no live objects are needed to count costs.
  template <class C>
  static C read(const PlanComponent& pc) {
    C c;
    const std::vector<std::string> noLayers;
    ApplyingVisitor v(pc.fields(), noLayers,
                      [](const std::string&, const std::string&) { return nullptr; });
    c.describe(v);
    return c;
  }

  void visit(const PlanObject& o) {
    for (auto& pc : o.components) {
      if (pc.type == Light::kType) {
        if (++lights > kMaxSceneLights) over(pc, "lights", kMaxSceneLights);
      } else if (pc.type == ColliderComponent::kType || pc.type == CharacterMoverComponent::kType) {
        if (++colliders > kMaxSceneColliders) over(pc, "colliders", kMaxSceneColliders);
      } else if (pc.type == RainComponent::kType) {
        const auto rain = read<RainComponent>(pc);
        // Both are 32-bit at most: their product fits in 64 bits.
        drops += static_cast<long long>(std::max(0, rain.columns)) * std::max(0, rain.drops);
        if (drops > kMaxSceneRainDrops) over(pc, "rain drops", kMaxSceneRainDrops);
      } else if (pc.type == MeshRenderer::kType) {
        if (++meshes > kMaxSceneMeshes) over(pc, "meshes", kMaxSceneMeshes);
        vertices += meshVertices(read<MeshRenderer>(pc));
        if (vertices > kMaxSceneVertices) over(pc, "mesh vertices", kMaxSceneVertices);
      }
    }
    for (auto& c : o.children) visit(*c);
  }
};

// NaN fails every comparison, so it is out of bounds too.
bool inWorld(double v) { return std::fabs(v) <= kWorldLimit; }
bool inWorld(Vec3 v) { return inWorld(v.x) && inWorld(v.y) && inWorld(v.z); }
double largest(glm::dvec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Goes down the tree in double precision, and stops at the first number or shape that lies outside
// the world.
struct BoundsWalk {
  [[noreturn]] static void fail(const std::string& file, const std::string& where,
                                const std::string& what) {
    throw SceneError(file + ": " + (where.empty() ? "/" : where) + ": " + what);
  }
  static std::string within() {
    return "expected finite numbers within ±" + std::to_string(static_cast<int>(kWorldLimit));
  }

  // `world` takes the object's local frame to the scene's; `scale` bounds how much it stretches
  // any length (the product of the largest scales on the way down).
  void visit(const PlanObject& o, const glm::dmat4& parent, double parentScale) {
    glm::dmat4 world = parent;
    double scale = parentScale;
    // The scene root has no parent and hands its children the incoming transform unchanged. For
    // other objects an error points to where the placement was overridden, if it was, and
    // otherwise to where the object was written.
    if (o.parent) {
      const bool overridden = !o.placedAt.empty();
      const std::string& file = overridden ? o.placedIn.str() : o.file.str();
      const std::string& at = overridden ? o.placedAt : o.jsonPath;
      if (!inWorld(o.position)) fail(file, at + "/position", within());
      if (!inWorld(o.rotation)) fail(file, at + "/rotation", within());
      if (!inWorld(o.scale)) fail(file, at + "/scale", within());
      // Scale applies first, then rotation, then translation, and the parent's transform last. The
      // object's own numbers are checked before this, so the product starts from finite values.
      world = parent * glm::translate(glm::dmat4(1.0), glm::dvec3(o.position)) *
              glm::mat4_cast(glm::dquat(fromEuler(o.rotation))) *
              glm::scale(glm::dmat4(1.0), glm::dvec3(o.scale));
      // An upper bound, whatever the rotations: a parent scaled (1, 3, 1) over a child scaled (2,
      // 1, 1) gives 6, even if no single axis stretches that far.
      scale = parentScale * largest(glm::dvec3(o.scale));
      glm::dvec3 here(world[3]);
      if (!(largest(here) <= kWorldLimit))
        fail(file, at + "/position",
             "the object lies outside the world (±" + std::to_string(int(kWorldLimit)) +
                 " units) once its parents' transforms are applied");
    }
    for (auto& pc : o.components)
      if (pc.type == "Collider" || pc.type == "CharacterMover") shape(pc, world, scale);
    for (auto& c : o.children) visit(*c, world, scale);
  }

  // The shape's sizes as the physics world will get them, read with the loader's own visitor.
  void shape(const PlanComponent& pc, const glm::dmat4& world, double scale) {
    auto c = makeBuiltin(pc.type);
    const std::vector<std::string> noLayers;
    ApplyingVisitor v(pc.fields(), noLayers,
                      [](const std::string&, const std::string&) { return nullptr; });
    c->describe(v);
    Vec3 centre(0.0f);
    double reach = 0;  // from the shape's centre, in scene units
    if (auto* col = dynamic_cast<ColliderComponent*>(c.get())) {
      if (!inWorld(col->size)) fail(pc.file, pc.jsonPath + "/size", within());
      if (!inWorld(col->center)) fail(pc.file, pc.jsonPath + "/center", within());
      if (!inWorld(col->radius)) fail(pc.file, pc.jsonPath + "/radius", within());
      if (!inWorld(col->height)) fail(pc.file, pc.jsonPath + "/height", within());
      centre = col->center;
      // A box reaches half its diagonal, which holds however it is turned: size (2, 2, 1) has a
      // diagonal of 3 and reaches 1.5, or 3 under a scale of 2. Other shapes reach the larger of
      // radius and half height.
      double local = col->shape == ShapeKind::Box
                         ? glm::length(glm::dvec3(col->size)) * 0.5
                         : std::max(std::fabs(double(col->radius)), std::fabs(col->height) * 0.5);
      reach = local * scale;
    } else if (auto* m = dynamic_cast<CharacterMoverComponent*>(c.get())) {
      // A mover's capsule is never scaled.
      const std::pair<const char*, float> sizes[] = {{"/radius", m->radius},
                                                     {"/height", m->height},
                                                     {"/skin", m->skin},
                                                     {"/stepOffset", m->stepOffset}};
      for (auto& size : sizes)
        if (!inWorld(size.second)) fail(pc.file, pc.jsonPath + size.first, within());
      reach =
          std::max(std::fabs(double(m->radius)) + std::fabs(m->skin), std::fabs(m->height) * 0.5);
    }
    // A mover has kept the zero centre, so this is its object's origin. The reach is then added to
    // the largest coordinate, treating the shape as a ball around that point.
    glm::dvec3 at(world * glm::dvec4(glm::dvec3(centre), 1.0));
    if (!(largest(at) + reach <= kWorldLimit))
      fail(pc.file, pc.jsonPath,
           "the shape reaches outside the world (±" + std::to_string(int(kWorldLimit)) +
               " units) once its size, scale and position are applied");
  }
};

}  // namespace

void checkSceneCosts(const PlanObject& sceneRoot) { CostWalk{}.visit(sceneRoot); }

// Starts from the identity and a scale of 1, so the root's children are placed directly in scene
// units.
void checkWorldBounds(const PlanObject& sceneRoot) {
  BoundsWalk{}.visit(sceneRoot, glm::dmat4(1.0), 1.0);
}

}  // namespace dh::engine
