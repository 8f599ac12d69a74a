// The material library (data/materials.json): each name a mesh can give as its `material`, and
// how its surface is made: a generator with its colours and numbers, a tint, how matte it is,
// the strength of its detail map, how much it glows, and wear laid over it. The textures are
// made here, without GL; the renderer uploads them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Math.h"
#include "frontend/render/materials/Generators.h"

namespace dh::frontend {

// How a texture is laid on a mesh. Every mesh is mapped from its own space in metres (its scale
// applied), each face from the axis it faces along, so texels are the same size everywhere and
// a moving mesh keeps its texture. `Across` fits u to the mesh's narrower floor-wise side once
// (a runner with its border down both edges); `Whole` fits the texture to each face once (a
// painting on its canvas).
enum class MaterialFit { Tiled, Across, Whole };

struct MaterialDef {
  std::string name;
  std::string generator;  // "color": no texture, the mesh's own colour
  GeneratorInput input;   // colours, numbers, seed; the size in texels is set from `size`
  std::vector<WearLayer> wear;
  Vec2 size{1.0f, 1.0f};  // metres one tile of the texture covers, u then v
  MaterialFit fit = MaterialFit::Tiled;
  Vec3 tint{1.0f, 1.0f, 1.0f};
  float response = 1.0f;   // 1 fully matte, 0 a glossy highlight (forward-lit lamps only)
  float relief = 0.0f;     // strength of the detail map; 0 none
  float emissive = 0.0f;   // 0 lit by the scene, 1 fully self-lit (the mesh's own counts too)
  bool meshColor = false;  // the mesh's colour tints it (colour animations show through)
  bool textured() const { return generator != "color"; }
};

// A material's textures as the renderer uploads them: the albedo as sRGB bytes (RGBA) of the
// square of each display value (the shader takes the root), the relief's hollows darkened in
// it, and the detail map (RGBA: the relief's slope along u and v, 128 flat, and its height in
// alpha).
struct MaterialImage {
  int width = 0, height = 0;
  std::vector<uint8_t> albedo, detail;
};

class MaterialLibrary {
 public:
  // Reads a library; on a fault returns false with `error` naming the material and the key,
  // and keeps the materials it had.
  bool parse(const std::string& text, std::string* error);
  bool load(const std::string& path, std::string* error);
  const MaterialDef* find(const std::string& name) const;
  const std::map<std::string, MaterialDef, std::less<>>& all() const { return materials_; }
  int texelsPerMetre() const { return texelsPerMetre_; }

 private:
  std::map<std::string, MaterialDef, std::less<>> materials_;
  int texelsPerMetre_ = 128;
};

// The texture size a material's tile takes at this density: each side a power of two, 8 to 512.
void textureSize(const MaterialDef& m, int texelsPerMetre, int& width, int& height);
// The tile of a textured material, its wear laid over (a pure function of the definition).
Texels makeTexels(const MaterialDef& m, int texelsPerMetre);
MaterialImage makeImage(const MaterialDef& m, int texelsPerMetre);

}  // namespace dh::frontend
