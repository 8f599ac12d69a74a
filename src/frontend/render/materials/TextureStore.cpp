/*
 * Turns a material definition into RGBA mip chains, either read back from a disk cache or drawn
 * and then stored there. texturesOf is the way in: it works out the tile's size, tries the cache
 * under a key, and falls back to makeLevels when the read or the decoding fails. The encoder and
 * decoder share one unwritten layout, since level sizes are not stored but worked out again from
 * the tile's size. A change to the halving in mipLevels must therefore be matched in levelCount
 * and decodeLevels.
 */
#include "frontend/render/materials/TextureStore.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "CacheCode.h"

namespace dh::frontend {

namespace {

constexpr std::string_view kKind = "texture";

float linearOf(int byte) {
  const float s = static_cast<float>(byte) / 255.0f;
  return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

// Both directions of the sRGB curve, worked out once so the per-texel loops need no pow.
struct SrgbTables {
  std::array<float, 256> linear{};
  std::array<float, 255> above{};  // the light half way between byte k and k + 1, encoded
  SrgbTables() {
    for (int i = 0; i < 256; ++i) linear[static_cast<size_t>(i)] = linearOf(i);
    for (int k = 0; k < 255; ++k) {
      const float s = (static_cast<float>(k) + 0.5f) / 255.0f;
      above[static_cast<size_t>(k)] =
          s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    }
  }
  // Counts the thresholds at or below `l`: none gives byte 0, all 255 give byte 255, so the result
  // needs no clamp.
  uint8_t encode(float l) const {  // the sRGB byte nearest `l`, rounded in sRGB
    return static_cast<uint8_t>(std::upper_bound(above.begin(), above.end(), l) - above.begin());
  }
};

const SrgbTables& srgb() {
  static const SrgbTables t;
  return t;
}

// Must equal the number of levels mipLevels makes: 64 by 8 gives 7, the longer side going 64, 32,
// 16, 8, 4, 2, 1.
size_t levelCount(int w, int h) {
  size_t n = 1;
  for (int s = std::max(w, h); s > 1; s /= 2) ++n;
  return n;
}

}  // namespace

std::vector<std::vector<uint8_t>> mipLevels(std::vector<uint8_t> base, int w, int h, bool sRGB) {
  std::vector<std::vector<uint8_t>> levels;
  levels.push_back(std::move(base));
  const SrgbTables& t = srgb();
  while (w > 1 || h > 1) {
    // Halving drops no row or column because textureSize gives powers of two; a side already at 1
    // stays there while the other shrinks.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    const int sx = w > 1 ? 2 : 1, sy = h > 1 ? 2 : 1;
    // This points into `levels`, so the new level is pushed only after the last read: push_back
    // may move the elements.
    const std::vector<uint8_t>& from = levels.back();
    std::vector<uint8_t> to(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    const float share = 1.0f / static_cast<float>(sx * sy);
    for (int y = 0; y < nh; ++y)
      for (int x = 0; x < nw; ++x)
        for (int c = 0; c < 4; ++c) {
          float sum = 0.0f;
          int whole = 0;
          for (int j = 0; j < sy; ++j)
            for (int i = 0; i < sx; ++i) {
              const uint8_t v = from[(static_cast<size_t>(y * sy + j) * static_cast<size_t>(w) +
                                      static_cast<size_t>(x * sx + i)) *
                                         4 +
                                     static_cast<size_t>(c)];
              // Alpha and the detail map are averaged as plain numbers. Two texels of 0 and two of
              // 255 give 188 as sRGB colour, but 128 here: (510 + 2) / 4.
              sum += sRGB && c < 3 ? t.linear[v] : static_cast<float>(v);
              whole += v;
            }
          to[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 +
             static_cast<size_t>(c)] =
              sRGB && c < 3 ? t.encode(sum * share)
                            : static_cast<uint8_t>((whole + sx * sy / 2) / (sx * sy));
        }
    levels.push_back(std::move(to));
    w = nw;
    h = nh;
  }
  return levels;
}

CacheKey textureKey(const MaterialDef& m, int density) {
  KeyWriter k;
  k.text(kTextureCode);
  k.add(density);
  k.text(m.generator);
  int w = 0, h = 0;
  textureSize(m, density, w, h);
  k.add(w);
  k.add(h);
  k.add(m.input.seed);
  // A count goes before each list, so values moving from one list to the next cannot give the same
  // sequence.
  k.add(static_cast<uint64_t>(m.input.colors.size()));
  for (const Vec3& c : m.input.colors) k.add(c);
  k.add(static_cast<uint64_t>(m.input.numbers.size()));
  for (const auto& [name, value] : m.input.numbers) {
    k.text(name);
    k.add(value);
  }
  k.add(static_cast<uint64_t>(m.wear.size()));
  for (const WearLayer& l : m.wear) {
    k.text(l.kind);
    k.add(l.color);
    k.add(l.amount);
    k.add(l.scale);
    k.add(l.seed);
  }
  k.add(m.relief > 0.0f);           // whether it has a detail map at all
  // Reliefs of 1.5 and 3 share a key, while 0.5 and 0.6 do not.
  k.add(std::min(m.relief, 1.0f));  // how deep its hollows are darkened in the colour
  return k.key();
}

TextureLevels makeLevels(const MaterialDef& m, int density) {
  MaterialImage image = makeImage(m, density);
  TextureLevels t;
  t.width = image.width;
  t.height = image.height;
  // An empty image leaves both chains empty, and texturesOf does not store it.
  if (t.width <= 0) return t;
  t.albedo = mipLevels(std::move(image.albedo), t.width, t.height, true);
  if (m.relief > 0.0f) t.detail = mipLevels(std::move(image.detail), t.width, t.height, false);
  return t;
}

std::vector<uint8_t> encodeLevels(const TextureLevels& t) {
  std::vector<uint8_t> out;
  PayloadWriter w(out);
  w.add(static_cast<int32_t>(t.width));
  w.add(static_cast<int32_t>(t.height));
  w.add(static_cast<uint8_t>(t.detail.empty() ? 0 : 1));
  // Albedo first, largest level first: decodeLevels reads in this order.
  for (const auto* chain : {&t.albedo, &t.detail})
    for (const auto& level : *chain) w.bytes(level.data(), level.size());
  return out;
}

bool decodeLevels(const std::vector<uint8_t>& payload, int w, int h, bool detail,
                  TextureLevels& out) {
  PayloadReader r(payload);
  int32_t width = 0, height = 0;
  uint8_t hasDetail = 0;
  if (!r.take(width) || !r.take(height) || !r.take(hasDetail)) return false;
  // The stored size must match the caller's before anything is allocated, so the buffers below are
  // sized by `w` and `h`, not by the file.
  if (width != w || height != h || hasDetail != (detail ? 1 : 0) || w <= 0 || h <= 0) return false;
  TextureLevels t;
  t.width = w;
  t.height = h;
  const size_t levels = levelCount(w, h);
  for (auto* chain : {&t.albedo, &t.detail}) {
    if (chain == &t.detail && !detail) break;
    int lw = w, lh = h;
    for (size_t i = 0; i < levels; ++i) {
      std::vector<uint8_t> level(static_cast<size_t>(lw) * static_cast<size_t>(lh) * 4);
      if (!r.bytes(level.data(), level.size())) return false;
      chain->push_back(std::move(level));
      lw = std::max(1, lw / 2);
      lh = std::max(1, lh / 2);
    }
  }
  // Leftover bytes also refuse the payload; `out` is written only once everything has passed.
  if (r.left() != 0) return false;
  out = std::move(t);
  return true;
}

TextureLevels texturesOf(const MaterialDef& m, int density, const DiskCache& cache,
                         bool* fromDisk) {
  if (fromDisk) *fromDisk = false;
  if (!m.textured()) return {};
  int w = 0, h = 0;
  textureSize(m, density, w, h);
  const CacheKey key = cache.on() ? textureKey(m, density) : CacheKey{};
  if (cache.on()) {
    // Two full chains from 512 by 512 take 2,796,200 bytes, just under the limit below, which must
    // grow if textureSize's largest side does.
    std::vector<uint8_t> payload;
    // Both maps of the largest tile with their levels, and the little header.
    constexpr size_t kMost = 2 * 512 * 512 * 4 * 4 / 3 + 64;
    TextureLevels t;
    if (cache.read(kKind, m.name, key, kMost, payload) &&
        decodeLevels(payload, w, h, m.relief > 0.0f, t)) {
      if (fromDisk) *fromDisk = true;
      return t;
    }
  }
  TextureLevels t = makeLevels(m, density);
  if (cache.on() && t.width > 0) cache.write(kKind, m.name, key, encodeLevels(t));
  return t;
}

}  // namespace dh::frontend
