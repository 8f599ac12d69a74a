// Light that never changes, worked out once. The scene's lighting is diffuse with a smooth
// falloff; for meshes that stand still what a lamp adds to a surface is computed at load into a
// light map (a rectangle of texels on every face of every still box, plane, quad and cylinder,
// in one atlas), each lamp's share blocked by the still meshes between it and the surface (a
// ray to the lamp from every texel, the edge of the shadow softened over a few texels), together
// with the darkening of corners and contact (ambient occlusion, from the distance to the still
// meshes around), and the shader reads it back with one bilinear fetch. What moves casts no
// baked shadow; the scene view gives it a soft patch of shade on the floor instead.
//
// What changes leaves the bake, once and for good: a light that is switched, moved or retuned
// after the bake is taken out of it (the faces it reached are baked again without it) and from
// then on lights everything forward, like the lights that came later; a mesh that moves, hides
// or goes is drawn lit forward from then on, and the occlusion it cast is baked again without
// it. Meshes under an animator, an agent or a mover are expected to move and are never baked.
// A new scene (most of what is drawn is new) is baked afresh.
//
// No GL here: the renderer uploads `texels()` and draws each baked mesh with `faces()`.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "frontend/render/DiskCache.h"
#include "frontend/render/SceneView.h"

namespace dh::engine {
enum class Primitive;
}

namespace dh::frontend {

// One light's share at a point of a surface facing `normal`: the scene shader's formula.
Vec3 lightAt(const LightItem& light, Vec3 point, Vec3 normal);

// A mesh as the bake sees it this frame.
struct BakeMesh {
  const void* id = nullptr;  // the component; with `life`, the same mesh from frame to frame
  std::weak_ptr<Lifetime> life;
  engine::Primitive primitive;
  glm::mat4 model{1.0f};
  bool canMove = false;  // expected to move (below an animator, an agent or a mover)
  // Casts shadows and occlusion but holds no texels: a shape of the mesh kit, lit forward,
  // given to the bake as the box around it.
  bool faceless = false;
};

struct BakeLight {
  const void* id = nullptr;
  std::weak_ptr<Lifetime> life;
  LightItem light;
};

// Where a baked mesh's faces lie in the atlas, face `axis × 2 + (side > 0)` of the unit box:
// xy the uv of the texel at the face's (0, 0) corner, zw the uv span to its (1, 1) corner, the
// face's own coordinates running along the next axis and the one after (y z, z x, x y). A
// cylinder's caps are its box's top and bottom; its round side is slot 0, across by the angle
// about its axis (atan(z, x) / 2π + 0.5) and up by its height.
struct BakedFaces {
  glm::vec4 rect[6]{};
};

// A placement's axes as unit vectors and their lengths (its scale), for distances to it.
struct ShapeAxes {
  Vec3 axis[3]{Vec3(0), Vec3(0), Vec3(0)};
  float len[3]{0, 0, 0};
};
ShapeAxes axesOf(const glm::mat4& model);

class LightBake {
 public:
  struct Settings {
    float texel = 0.125f;            // metres between texel centres, where the budget allows
    int atlasWidth = 2048;           // texels
    int mostTexels = 1 << 20;        // the atlas's bound; coarser texels beyond it
    int mostAlongFace = 512;         // texels along one side of a face
    float occlusionRadius = 0.7f;    // metres over which a neighbour darkens a surface
    float occlusionStrength = 1.0f;  // occlusion gain, clamped to 1
    bool shadows = true;             // still meshes block the lamps' light
  };

  LightBake() = default;
  explicit LightBake(Settings s) : settings_(s) {}

  // Where whole bakes are kept between runs (off unless set). Each is stored under the slot
  // named last (the scene's name) and how many whole bakes that slot has had since, with the
  // key of everything the bake reads: a night loaded again reads its light map back.
  void setDiskCache(DiskCache cache) { disk_ = std::move(cache); }
  void setCacheSlot(const std::string& slot) {
    if (slot == slot_) return;
    slot_ = slot;
    slotBakes_ = 0;
  }
  // Whether the last whole bake was read from the disk cache (for the tests).
  bool lastFromDisk() const { return lastFromDisk_; }

  // Brings the bake up to this frame's meshes and lights. `entryOf[i]` is the bake entry mesh
  // i is drawn from (-1: lit forward); `lightBaked[i]` whether light i is in the light map.
  void sync(const std::vector<BakeMesh>& meshes, const std::vector<BakeLight>& lights,
            std::vector<int>& entryOf, std::vector<char>& lightBaked);
  // Whether this mesh is known from an earlier frame (so whether it can move need not be asked).
  bool knows(const void* id) const { return records_.count(id) != 0; }

  // Whether this mesh is known and drawn lit forward: it moves (or moved, or hid once baked).
  bool drawnForward(const void* id) const {
    auto it = records_.find(id);
    return it != records_.end() && entries_[static_cast<size_t>(it->second)].left;
  }
  // The top of the highest still mesh under `p` within `depth` below it (a floor, a table, a
  // stair); false when there is none.
  bool floorBelow(Vec3 p, float depth, float& top) const;
  // Whether the baked light `light` (its source `lightId`) is blocked from the middle of the
  // still mesh `id` by the still meshes between (for what is lit forward, whole). Worked out
  // once a mesh and light, until the bake changes.
  bool blockedFrom(const void* id, const void* lightId, const LightItem& light);

  int width() const { return width_; }
  int height() const { return height_; }
  // Light (rgb, to add to the ambient) and occlusion (a, 0..1), rows from the bottom.
  const std::vector<glm::vec4>& texels() const { return texels_; }
  // A new atlas since the last call (its size may differ): the texture is made afresh.
  bool takeRebuilt() {
    const bool r = rebuilt_;
    rebuilt_ = false;
    return r;
  }
  // The band of rows baked again since the last call; false when none was.
  bool takeDirtyRows(int& first, int& last);
  const BakedFaces& faces(int entry) const { return entries_[static_cast<size_t>(entry)].uv; }
  // Bilinear, as the texture unit reads it, at uv.
  glm::vec4 sample(glm::vec2 uv) const;
  // Times the whole scene was baked, and faces baked again since (for the tests).
  int fullBakes() const { return fullBakes_; }
  int rebakes() const { return rebakes_; }

 private:
  struct Face {
    int x = 0, y = 0, w = 0, h = 0;  // its texels in the atlas
    Vec3 origin{0}, du{0}, dv{0};    // world corner and the spans to the other two
    Vec3 normal{0, 1, 0};
    bool round = false;  // a cylinder's side: du holds its girth, the texels go round it
  };
  struct Entry {
    const void* id = nullptr;
    std::weak_ptr<Lifetime> life;
    engine::Primitive primitive;
    glm::mat4 model{1.0f};
    bool left = false;  // drawn forward and casts nothing any more
    long seen = 0;
    std::vector<Face> faces;
    BakedFaces uv;
    Vec3 lo{0}, hi{0};        // world bounds
    float weight = 1.0f;      // how fully it darkens what is near it
    glm::mat4 inverse{1.0f};  // world to its unit shape, for the rays to the lamps
    ShapeAxes axes;           // of `model`
    bool casts = false;       // blocks the lamps' light (still, not small, not flat to nothing)
    float size = 0.0f;        // its longest side, metres
  };
  struct LightRecord {
    std::weak_ptr<Lifetime> life;
    LightItem light;
    bool baked = false;
    long seen = 0;
  };

  void forgetGone();
  // A new record of `m`, kept from the bake (`left`) or not, seen this frame.
  Entry recordOf(const BakeMesh& m, bool left) const;
  void bakeAll(const std::vector<BakeMesh>& meshes, const std::vector<BakeLight>& lights);
  void bakeEntry(const Entry& e);
  // The key of a whole bake laid out in the atlas: every entry, face and baked light.
  CacheKey bakeKey() const;
  // Whether the still mesh `o` stands between `from` and `to` (neither end inside it).
  static bool blocks(const Entry& o, Vec3 from, Vec3 to);
  // Whether `o` is part of the lamp's own fitting, which casts none of its light's shadow.
  static bool fittingOf(const Entry& o, const LightItem& light);
  float occlusion(const Entry& self, const std::vector<const Entry*>& near, Vec3 p, Vec3 n) const;
  void dirty(int first, int last);

  Settings settings_;
  long frame_ = 0;
  std::vector<Entry> entries_;
  std::unordered_map<const void*, int> records_;  // mesh id -> entry (left ones too)
  std::unordered_map<const void*, LightRecord> lights_;
  int width_ = 0, height_ = 0;
  std::vector<glm::vec4> texels_;
  bool rebuilt_ = false;
  int dirtyFirst_ = -1, dirtyLast_ = -1;
  std::unordered_map<const void*, std::vector<std::pair<const void*, bool>>> blocked_;
  int fullBakes_ = 0, rebakes_ = 0;
  DiskCache disk_;
  std::string slot_;
  int slotBakes_ = 0;
  bool lastFromDisk_ = false;
};

}  // namespace dh::frontend
