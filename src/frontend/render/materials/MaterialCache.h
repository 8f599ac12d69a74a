// The materials on the GPU: each one's textures made once, the first time a scene shows it,
// and kept by name for the rest of the run (the nights share most of theirs). Needs a current
// GL context; only the renderer includes this.
#pragma once

#include "frontend/render/Gl.h"

#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "frontend/render/DiskCache.h"
#include "frontend/render/materials/MaterialLibrary.h"
#include "frontend/render/materials/TextureStore.h"

namespace dh::frontend {

struct GpuMaterial {
  GLuint albedo = 0, detail = 0;  // 0: the plain white and flat ones
  Vec3 tint{1.0f, 1.0f, 1.0f};
  bool meshColor = true;  // the mesh's colour tints it (no material: the colour is all there is)
  float gloss = 0.0f;
  float emissive = 0.0f;
  Vec4 mapping{1.0f, 1.0f, 0.0f, 0.0f};  // tile metres u, v; fit; relief
  bool blend = false;                    // laid from all three axes on any shape
};

class MaterialCache {
 public:
  MaterialCache() = default;
  MaterialCache(const MaterialCache&) = delete;
  MaterialCache& operator=(const MaterialCache&) = delete;
  ~MaterialCache();

  // The library to make materials from; a fault leaves the meshes in their colours.
  bool load(const std::string& path, std::string* error);
  // Where the textures are kept between runs (off unless set).
  void setDiskCache(DiskCache cache) { disk_ = std::move(cache); }
  // Begins making the textures of these names (a scene's, before its first frame) on threads
  // of their own, while the program goes on starting; prepare() takes what they made.
  void prefetch(const std::vector<std::string>& names);
  // Makes the textures of every name not made yet (on a few threads), then uploads them.
  void prepare(const std::vector<const std::string*>& names);
  // The material of that name; null or unknown: the mesh's own colour, untextured.
  const GpuMaterial& get(const std::string* name) const;
  GLuint whiteTexture() const { return white_; }
  GLuint flatTexture() const { return flat_; }

 private:
  void makeDefaults();
  MaterialLibrary library_;
  DiskCache disk_;
  std::thread early_;  // the prefetch, when one runs; it alone writes earlyImages_ meanwhile
  std::unordered_map<std::string, TextureLevels> earlyImages_;
  std::unordered_map<std::string, GpuMaterial> made_;
  std::set<std::string> unknown_;  // said once each
  GpuMaterial plain_;
  GLuint white_ = 0, flat_ = 0;
};

}  // namespace dh::frontend
