// A material's textures as they go to the GPU, every mip level made here rather than by the
// driver (a software driver takes longer over that than over the whole tile), and kept in the
// disk cache between runs under the material's name with the key of what made them: the
// definition's parts that shape the texels, the texel density and the code that draws them.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/render/DiskCache.h"
#include "frontend/render/materials/MaterialLibrary.h"

namespace dh::frontend {

struct TextureLevels {
  int width = 0, height = 0;  // of level 0; each level after halves both, down to 1 by 1
  std::vector<std::vector<uint8_t>> albedo;  // RGBA, sRGB bytes
  std::vector<std::vector<uint8_t>> detail;  // RGBA; none when the material has no relief
};

// The levels below `base` (RGBA bytes, w by h), each texel the mean of the two by two above it
// (of the two, or the one, where a side is down to one texel); sRGB bytes are averaged as the
// light they stand for, as the GPU filters them.
std::vector<std::vector<uint8_t>> mipLevels(std::vector<uint8_t> base, int w, int h, bool srgb);

CacheKey textureKey(const MaterialDef& m, int texelsPerMetre);
// The material's textures made afresh, with their levels.
TextureLevels makeLevels(const MaterialDef& m, int texelsPerMetre);
std::vector<uint8_t> encodeLevels(const TextureLevels& t);
// False unless the payload holds the whole chain of a w by h tile (and a detail map exactly
// when `detail`).
bool decodeLevels(const std::vector<uint8_t>& payload, int w, int h, bool detail,
                  TextureLevels& out);

// The material's textures from the cache when it holds them as this definition makes them,
// else made and stored there; `fromDisk` says which.
TextureLevels texturesOf(const MaterialDef& m, int texelsPerMetre, const DiskCache& cache,
                         bool* fromDisk = nullptr);

}  // namespace dh::frontend
