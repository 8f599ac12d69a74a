// The mesh kit: furniture shapes built from a few numbers in the scene files rather than from
// code. Each builder is a pure function from its parameters to triangles (positions and
// normals; textures are laid on in object space, so no texture coordinates), and `MeshKit`
// builds each distinct shape once, the first time a mesh asks for it, and keeps it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "frontend/render/Meshes.h"
#include "frontend/render/TextRaster.h"

namespace dh::engine {
struct MeshRenderer;
}

namespace dh::frontend {

// A box of `size` metres, centred, its edges and corners rounded with radius `bevel` (at most
// half its smallest side) in `steps` facets a quarter turn.
MeshData roundedBox(Vec3 size, float bevel, int steps = 4);

// The surface swept by turning `profile` (x: radius, y: height; bottom to top or top to bottom)
// about the y axis in `sides` steps. Ends off the axis are closed with flat discs. A bend of
// the profile sharper than about 40° keeps its edge; gentler ones are shaded smooth.
MeshData lathe(const std::vector<Vec2>& profile, int sides);

// The closed `outline` (x, y; either way round, no edge crossing another) as a slab from
// z = -depth/2 to depth/2, with flat faces front and back.
MeshData extrusion(const std::vector<Vec2>& outline, float depth);

// A round tube of `radius` along `path`, its cross-section turned with the path (no twist),
// closed with flat discs at both ends.
MeshData tube(const std::vector<Vec3>& path, float radius, int sides);

// Text as flat geometry: the covered pixels of `bitmap` (half covered or more) as rectangles on
// the plane z = 0 facing -z, the bitmap's height one unit, centred on the origin.
MeshData textSlab(const TextBitmap& bitmap);

// The box around a mesh's vertices, and the sphere about its centre that holds them. `coarse`,
// when the shape has one, is the same shape in fewer facets, for where it is small on screen.
struct KitShape {
  MeshData mesh;
  MeshData coarse;
  Vec3 low{0}, high{0};
  Vec3 center{0};
  float radius = 0.0f;
};

class MeshKit {
 public:
  // Turns a label's text into a bitmap; without one, labels are empty.
  using Rasteriser = std::function<TextBitmap(const std::string& utf8)>;
  void setRasteriser(Rasteriser r) { rasterise_ = std::move(r); }

  // The shape a kit mesh draws, in the unit space its object's placement `model` scales (the
  // rounded box's bevel is in metres, so it depends on the scale). Built the first time this
  // shape is asked for; a mesh asked again costs a lookup. -1 for a mesh not of the kit.
  int shapeOf(const engine::MeshRenderer& mesh, const std::weak_ptr<Lifetime>& life,
              const glm::mat4& model);
  const KitShape& shape(int id) const { return *shapes_[static_cast<size_t>(id)]; }
  int shapeCount() const { return static_cast<int>(shapes_.size()); }

 private:
  KitShape build(const engine::MeshRenderer& mesh, Vec3 scale) const;

  struct Seen {
    std::weak_ptr<Lifetime> life;
    Vec3 scale{0};
    int id = -1;
  };
  Rasteriser rasterise_;
  std::unordered_map<std::string, int> byKey_;
  std::vector<std::unique_ptr<KitShape>> shapes_;
  std::unordered_map<const void*, Seen> seen_;  // by component
};

}  // namespace dh::frontend
