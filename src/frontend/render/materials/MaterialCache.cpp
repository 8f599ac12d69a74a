#include "frontend/render/materials/MaterialCache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "core/Printable.h"

namespace dh::frontend {

namespace {

GLuint upload(const std::vector<uint8_t>& rgba, int w, int h, GLenum format) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Blending two mip levels as well would double what each pixel reads, for little a player
  // sees at this texel size.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

}  // namespace

MaterialCache::~MaterialCache() {
  for (auto& [name, m] : made_) {
    if (m.albedo) glDeleteTextures(1, &m.albedo);
    if (m.detail) glDeleteTextures(1, &m.detail);
  }
  if (white_) glDeleteTextures(1, &white_);
  if (flat_) glDeleteTextures(1, &flat_);
}

void MaterialCache::makeDefaults() {
  if (white_) return;
  // One texel each: white albedo and a flat relief, for meshes drawn in their own colour.
  white_ = upload({255, 255, 255, 255}, 1, 1, GL_SRGB8_ALPHA8);
  flat_ = upload({128, 128, 128, 255}, 1, 1, GL_RGBA8);
}

bool MaterialCache::load(const std::string& path, std::string* error) {
  return library_.load(path, error);
}

void MaterialCache::prepare(const std::vector<const std::string*>& names) {
  makeDefaults();
  std::vector<const MaterialDef*> wanted;
  for (const std::string* name : names) {
    if (!name || made_.count(*name) || unknown_.count(*name)) continue;
    const MaterialDef* def = library_.find(*name);
    if (!def) {
      // The name comes from a scene file: escaped on its way to the terminal.
      std::fprintf(stderr, "drubos-hotel: no material \"%s\"; the mesh keeps its colour\n",
                   printableText(shortened(*name)).c_str());
      unknown_.insert(*name);
      continue;
    }
    if (std::find(wanted.begin(), wanted.end(), def) == wanted.end()) wanted.push_back(def);
  }
  if (wanted.empty()) return;
  // The tiles are pure functions of their definitions: made side by side, uploaded in turn.
  std::vector<MaterialImage> images(wanted.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < wanted.size(); i = next++)
      if (wanted[i]->textured()) images[i] = makeImage(*wanted[i], library_.texelsPerMetre());
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min(threads, wanted.size()); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  for (size_t i = 0; i < wanted.size(); ++i) {
    const MaterialDef& def = *wanted[i];
    GpuMaterial g;
    g.tint = def.tint;
    g.meshColor = def.meshColor;
    g.gloss = 1.0f - def.response;
    g.emissive = def.emissive;
    g.mapping = {def.size.x, def.size.y, static_cast<float>(def.fit), def.relief};
    const MaterialImage& image = images[i];
    if (image.width > 0) {
      g.albedo = upload(image.albedo, image.width, image.height, GL_SRGB8_ALPHA8);
      if (def.relief > 0.0f) g.detail = upload(image.detail, image.width, image.height, GL_RGBA8);
    }
    if (!g.detail) g.mapping.w = 0.0f;
    made_.emplace(def.name, g);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

const GpuMaterial& MaterialCache::get(const std::string* name) const {
  if (!name) return plain_;
  auto it = made_.find(*name);
  return it == made_.end() ? plain_ : it->second;
}

}  // namespace dh::frontend
