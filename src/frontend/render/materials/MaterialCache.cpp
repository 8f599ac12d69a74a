#include "frontend/render/materials/MaterialCache.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "core/Printable.h"

namespace dh::frontend {

namespace {

// Every level given (a 1 by 1 texel has one): made here, as the driver would make them.
GLuint upload(const std::vector<std::vector<uint8_t>>& levels, int w, int h, GLenum format) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (size_t i = 0; i < levels.size(); ++i) {
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(format), w, h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].data());
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
  // Blending two mip levels as well would double what each pixel reads, for little a player
  // sees at this texel size. (One sampler state for all: each other one is another shader
  // variant a software driver compiles.)
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return t;
}

// The tiles are pure functions of their definitions: read back or made side by side, the
// largest first so no thread is left with a big one at the end.
std::vector<TextureLevels> makeAll(const std::vector<const MaterialDef*>& defs, int density,
                                   const DiskCache& disk) {
  std::vector<size_t> order(defs.size());
  std::vector<int> texels(defs.size(), 0);
  for (size_t i = 0; i < defs.size(); ++i) {
    order[i] = i;
    int w = 0, h = 0;
    if (defs[i]->textured()) textureSize(*defs[i], density, w, h);
    texels[i] = w * h;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return texels[a] > texels[b]; });
  std::vector<TextureLevels> images(defs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < order.size(); k = next++) {
      const size_t i = order[k];
      if (defs[i]->textured()) images[i] = texturesOf(*defs[i], density, disk);
    }
  };
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min(threads, defs.size()); ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return images;
}

}  // namespace

void MaterialCache::prefetch(const std::vector<std::string>& names) {
  if (early_.joinable()) return;  // one at a time; what it lacks is made when drawn
  std::vector<const MaterialDef*> defs;
  for (const std::string& name : names) {
    const MaterialDef* def = library_.find(name);
    if (!def || !def->textured() || made_.count(name) || earlyImages_.count(name) ||
        std::find(defs.begin(), defs.end(), def) != defs.end())
      continue;
    defs.push_back(def);
  }
  // Without threads to spare (the browser's build has none) they are made when first drawn.
  if (defs.empty() || std::thread::hardware_concurrency() <= 1) return;
  early_ = std::thread([this, defs = std::move(defs)] {
    std::vector<TextureLevels> images = makeAll(defs, library_.texelsPerMetre(), disk_);
    for (size_t i = 0; i < defs.size(); ++i) earlyImages_[defs[i]->name] = std::move(images[i]);
  });
}

MaterialCache::~MaterialCache() {
  if (early_.joinable()) early_.join();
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
  white_ = upload({{255, 255, 255, 255}}, 1, 1, GL_SRGB8_ALPHA8);
  flat_ = upload({{128, 128, 128, 255}}, 1, 1, GL_RGBA8);
}

bool MaterialCache::load(const std::string& path, std::string* error) {
  if (early_.joinable()) early_.join();
  earlyImages_.clear();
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
  std::vector<TextureLevels> images(wanted.size());
  // What was begun early is taken as it stands; the rest is made now.
  if (early_.joinable()) early_.join();
  std::vector<const MaterialDef*> rest;
  std::vector<size_t> restAt;
  for (size_t i = 0; i < wanted.size(); ++i) {
    auto it = earlyImages_.find(wanted[i]->name);
    if (it != earlyImages_.end()) {
      images[i] = std::move(it->second);
      earlyImages_.erase(it);
    } else {
      rest.push_back(wanted[i]);
      restAt.push_back(i);
    }
  }
  std::vector<TextureLevels> made = makeAll(rest, library_.texelsPerMetre(), disk_);
  for (size_t k = 0; k < rest.size(); ++k) images[restAt[k]] = std::move(made[k]);
  for (size_t i = 0; i < wanted.size(); ++i) {
    const MaterialDef& def = *wanted[i];
    GpuMaterial g;
    g.tint = def.tint;
    g.meshColor = def.meshColor;
    g.gloss = 1.0f - def.response;
    g.emissive = def.emissive;
    g.mapping = {def.size.x, def.size.y, static_cast<float>(def.fit), def.relief};
    const TextureLevels& image = images[i];
    if (image.width > 0) {
      g.albedo = upload(image.albedo, image.width, image.height, GL_SRGB8_ALPHA8);
      if (!image.detail.empty())
        g.detail = upload(image.detail, image.width, image.height, GL_RGBA8);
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
