#include "frontend/render/LightBake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "CacheCode.h"
#include "engine/Builtins.h"

namespace dh::frontend {

using engine::Primitive;

Vec3 lightAt(const LightItem& l, Vec3 p, Vec3 n) {
  // Line for line the scene shader's lightFrom.
  const Vec3 d = l.position - p;
  const float dist2 = glm::dot(d, d);
  Vec3 toLight = d * (1.0f / std::sqrt(std::max(dist2, 1e-8f)));
  const float x2 = dist2 / (l.range * l.range);
  const float edge = std::clamp(1.0f - x2 * x2, 0.0f, 1.0f);
  float reach = edge * edge / (1.0f + 9.0f * x2);
  const float t = std::clamp(
      (glm::dot(-toLight, l.direction) - l.cosOuter) / (l.cosInner - l.cosOuter), 0.0f, 1.0f);
  const float cone = t * t * (3.0f - 2.0f * t);
  reach = l.kind == 2 ? 1.0f : l.kind == 1 ? reach * cone : reach;
  if (l.kind == 2) toLight = -l.direction;
  const float diffuse = std::clamp((glm::dot(n, toLight) + 0.1f) / 1.1f, 0.0f, 1.0f);
  return l.color * diffuse * reach;
}

namespace {

bool sameOwner(const std::weak_ptr<Lifetime>& a, const std::weak_ptr<Lifetime>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

bool sameLight(const LightItem& a, const LightItem& b) {
  return a.kind == b.kind && a.position == b.position && a.direction == b.direction &&
         a.color == b.color && a.range == b.range && a.cosOuter == b.cosOuter &&
         a.cosInner == b.cosInner;
}

// The faces a primitive is baked on, as `axis × 2 + side`, and how far each lies from the
// centre in the unit shape (planes and quads are flat: both their sides lie at 0).
int bakedFaces(Primitive p, int* faces, float& offset) {
  switch (p) {
    case Primitive::Box:
      offset = 0.5f;
      for (int i = 0; i < 6; ++i) faces[i] = i;
      return 6;
    case Primitive::Plane:
      offset = 0.0f;
      faces[0] = 2;
      faces[1] = 3;
      return 2;
    case Primitive::Quad:
      offset = 0.0f;
      faces[0] = 4;
      faces[1] = 5;
      return 2;
    case Primitive::Cylinder:  // its round side in slot 0, its caps as a box's top and bottom
      offset = 0.5f;
      faces[0] = 0;
      faces[1] = 2;
      faces[2] = 3;
      return 3;
    default:
      offset = 0.0f;
      return 0;
  }
}

// Distance from `q` to a still mesh (negative inside): exact for boxes, planes, quads and
// upright round cylinders, near enough for the rest.
float distanceTo(Primitive p, const glm::mat4& m, const ShapeAxes& s, Vec3 q) {
  const Vec3* axis = s.axis;
  const float* len = s.len;
  const Vec3 rel = q - Vec3(m[3]);
  const Vec3 local(glm::dot(rel, axis[0]), glm::dot(rel, axis[1]), glm::dot(rel, axis[2]));
  switch (p) {
    case Primitive::Box:
    case Primitive::Plane:
    case Primitive::Quad: {
      Vec3 half = Vec3(len[0], len[1], len[2]) * 0.5f;
      if (p == Primitive::Plane) half.y = 0.0f;
      if (p == Primitive::Quad) half.z = 0.0f;
      const Vec3 out = glm::abs(local) - half;
      return glm::length(glm::max(out, Vec3(0))) + std::min(std::max({out.x, out.y, out.z}), 0.0f);
    }
    case Primitive::Cylinder: {
      const float r = (len[0] + len[2]) * 0.25f, h = len[1] * 0.5f;
      const glm::vec2 d(std::sqrt(local.x * local.x + local.z * local.z) - r,
                        std::abs(local.y) - h);
      return std::min(std::max(d.x, d.y), 0.0f) + glm::length(glm::max(d, glm::vec2(0)));
    }
    case Primitive::Capsule: {
      const float r = (len[0] + len[2]) * 0.25f, h = std::max(0.0f, len[1] - r);
      const Vec3 onAxis(0, std::clamp(local.y, -h, h), 0);
      return glm::length(local - onAxis) - r;
    }
    case Primitive::Sphere:
      return glm::length(local) - std::min({len[0], len[1], len[2]}) * 0.5f;
    default:  // the kit's shapes are not baked
      break;
  }
  return 1e9f;
}

void bounds(Primitive p, const glm::mat4& m, Vec3& lo, Vec3& hi) {
  const float ys = p == Primitive::Capsule ? 1.0f : 0.5f;
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const glm::vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? ys : -ys, (c & 4) ? 0.5f : -0.5f, 1);
    const Vec3 w(m * corner);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
}

// An occluder at least this wide (its middle extent, metres) darkens fully.
constexpr float kFullOccluder = 1.2f;
// A still mesh casts a baked shadow when its longest side is at least this (metres): smaller
// things (a handle, an onion, a book) shade only their foot, and going they cost no rebake of
// the room around.
constexpr float kLeastCaster = 0.4f;
// How far a shadow is taken to fall from its caster, beyond twice the caster's size: what lies
// further is not baked again when the caster goes.
constexpr float kShadowReach = 2.0f;

bool near(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi, float gap) {
  for (int k = 0; k < 3; ++k)
    if (alo[k] > bhi[k] + gap || blo[k] > ahi[k] + gap) return false;
  return true;
}

// Runs `work(i)` for i in [0, n) on a few threads; each i writes only its own texels.
template <class Work>
void parallelFor(int n, Work work) {
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  if (n < 8 || threads == 1) {
    for (int i = 0; i < n; ++i) work(i);
    return;
  }
  std::atomic<int> next{0};
  auto run = [&] {
    for (int i = next++; i < n; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (auto& t : pool) t.join();
}

}  // namespace

void LightBake::sync(const std::vector<BakeMesh>& meshes, const std::vector<BakeLight>& lights,
                     std::vector<int>& entryOf, std::vector<char>& lightBaked) {
  ++frame_;
  forgetGone();
  // What changed since the last frame: lights that are not what they were baked as, and still
  // meshes that moved, hid or went, each with the region whose bake it touched.
  std::vector<LightItem> changedLights;
  for (const BakeLight& l : lights) {
    auto it = lights_.find(l.id);
    if (it != lights_.end() && !sameOwner(it->second.life, l.life)) {
      // The old light went and a new one took its address.
      if (it->second.baked) changedLights.push_back(it->second.light);
      lights_.erase(it);
      it = lights_.end();
    }
    if (it == lights_.end()) {
      lights_[l.id] = LightRecord{l.life, l.light, false, frame_};
      continue;
    }
    LightRecord& r = it->second;
    r.seen = frame_;
    if (r.baked && !sameLight(r.light, l.light)) {
      changedLights.push_back(r.light);
      r.baked = false;
    }
    r.light = l.light;
  }
  for (auto it = lights_.begin(); it != lights_.end();) {
    if (it->second.seen != frame_) {
      if (it->second.baked) changedLights.push_back(it->second.light);
      it = lights_.erase(it);
    } else {
      ++it;
    }
  }

  int fresh = 0, alive = 0;
  entryOf.assign(meshes.size(), -1);
  std::vector<int> leaving;
  for (size_t i = 0; i < meshes.size(); ++i) {
    const BakeMesh& m = meshes[i];
    auto it = records_.find(m.id);
    if (it != records_.end()) {
      Entry& e = entries_[static_cast<size_t>(it->second)];
      if (!sameOwner(e.life, m.life)) {  // a new mesh where a gone one was
        if (!e.left) leaving.push_back(it->second);
        e.left = true;
        records_.erase(it);
        it = records_.end();
      }
    }
    if (it == records_.end()) {
      if (!m.canMove) ++fresh;
      continue;
    }
    Entry& e = entries_[static_cast<size_t>(it->second)];
    e.seen = frame_;
    if (e.left) continue;
    if (e.model != m.model) {
      e.left = true;
      leaving.push_back(it->second);
      continue;
    }
    ++alive;
    if (!e.faces.empty()) entryOf[i] = it->second;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.left && e.seen != frame_) {
      e.left = true;
      leaving.push_back(static_cast<int>(i));
    }
  }

  if (fresh > alive) {
    // Most of what is drawn is new: a scene was loaded. Bake it all.
    bakeAll(meshes, lights);
    entryOf.assign(meshes.size(), -1);
    for (size_t i = 0; i < meshes.size(); ++i) {
      auto it = records_.find(meshes[i].id);
      if (it != records_.end() && !entries_[static_cast<size_t>(it->second)].faces.empty())
        entryOf[i] = it->second;
    }
  } else {
    // New meshes beside a baked scene are lit forward; remember them as such.
    for (const BakeMesh& m : meshes) {
      if (records_.count(m.id)) continue;
      Entry e = recordOf(m, true);
      records_[m.id] = static_cast<int>(entries_.size());
      entries_.push_back(std::move(e));
    }
    if (!leaving.empty() || !changedLights.empty()) blocked_.clear();
    // Bake again every face the changes touched: near a mesh that left (its occlusion), or
    // lit by a lamp that reached it and within its shadow's reach.
    std::vector<std::vector<LightItem>> shadowedBy(leaving.size());
    if (settings_.shadows)
      for (size_t k = 0; k < leaving.size(); ++k) {
        const Entry& g = entries_[static_cast<size_t>(leaving[k])];
        if (!g.casts) continue;
        for (const auto& [id, r] : lights_)
          if (r.baked && r.light.kind != 2 &&
              lightReaches(r.light, (g.lo + g.hi) * 0.5f, glm::length(g.hi - g.lo) * 0.5f))
            shadowedBy[k].push_back(r.light);
      }
    std::vector<int> again;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.left || e.faces.empty()) continue;
      bool touched = false;
      for (const LightItem& l : changedLights)
        touched = touched || lightReaches(l, (e.lo + e.hi) * 0.5f, glm::length(e.hi - e.lo) * 0.5f);
      for (size_t k = 0; k < leaving.size() && !touched; ++k) {
        const Entry& g = entries_[static_cast<size_t>(leaving[k])];
        touched = near(e.lo, e.hi, g.lo, g.hi, settings_.occlusionRadius * 1.5f);
        if (touched || shadowedBy[k].empty() ||
            !near(e.lo, e.hi, g.lo, g.hi, kShadowReach + 2.0f * g.size))
          continue;
        for (const LightItem& l : shadowedBy[k])
          touched =
              touched || lightReaches(l, (e.lo + e.hi) * 0.5f, glm::length(e.hi - e.lo) * 0.5f);
      }
      if (touched) again.push_back(static_cast<int>(i));
    }
    parallelFor(static_cast<int>(again.size()), [&](int i) {
      bakeEntry(entries_[static_cast<size_t>(again[static_cast<size_t>(i)])]);
    });
    for (int i : again) {
      const Entry& e = entries_[static_cast<size_t>(i)];
      for (const Face& f : e.faces) dirty(f.y, f.y + f.h - 1);
    }
    rebakes_ += static_cast<int>(again.size());
  }
  lightBaked.assign(lights.size(), 0);
  for (size_t i = 0; i < lights.size(); ++i) {
    auto it = lights_.find(lights[i].id);
    lightBaked[i] = it != lights_.end() && it->second.baked;
  }
}

void LightBake::forgetGone() {
  // Meshes that came and went beside a baked scene leave records behind; once most are of
  // meshes that are gone, they are dropped, so a scene that keeps making things stays bounded.
  size_t gone = 0;
  for (const Entry& e : entries_) gone += e.life.expired() ? 1 : 0;
  if (gone < 64 || gone * 2 < entries_.size()) return;
  std::vector<Entry> kept;
  kept.reserve(entries_.size() - gone);
  records_.clear();
  for (Entry& e : entries_) {
    if (e.life.expired() && e.left) continue;  // one still baked is let go this frame
    records_[e.id] = static_cast<int>(kept.size());
    kept.push_back(std::move(e));
  }
  entries_ = std::move(kept);
}

ShapeAxes axesOf(const glm::mat4& m) {
  ShapeAxes s;
  for (int k = 0; k < 3; ++k) {
    s.len[k] = glm::length(Vec3(m[k]));
    s.axis[k] = s.len[k] > 1e-9f ? Vec3(m[k]) / s.len[k] : Vec3(0);
  }
  return s;
}

LightBake::Entry LightBake::recordOf(const BakeMesh& m, bool left) const {
  Entry e;
  e.id = m.id;
  e.life = m.life;
  e.primitive = m.primitive;
  e.model = m.model;
  e.axes = axesOf(m.model);
  e.left = left;
  e.seen = frame_;
  return e;
}

void LightBake::bakeAll(const std::vector<BakeMesh>& meshes, const std::vector<BakeLight>& lights) {
  ++fullBakes_;
  blocked_.clear();
  entries_.clear();
  records_.clear();
  for (auto& [id, r] : lights_) r.baked = true;  // every light there is now
  (void)lights;
  for (const BakeMesh& m : meshes) {
    if (records_.count(m.id)) continue;
    Entry e = recordOf(m, m.canMove);
    bounds(m.primitive, m.model, e.lo, e.hi);
    // A thin thing hides little of the sky around it: weigh it by its middle extent.
    float extent[3];
    for (int k = 0; k < 3; ++k) extent[k] = glm::length(Vec3(m.model[k]));
    if (m.primitive == Primitive::Capsule) extent[1] *= 2.0f;
    std::sort(extent, extent + 3);
    e.weight = std::clamp(extent[1] / kFullOccluder, 0.0f, 1.0f);
    e.size = extent[2];
    if (!m.canMove && extent[2] >= kLeastCaster &&
        std::abs(glm::determinant(glm::mat3(m.model))) > 1e-12f) {
      e.inverse = glm::inverse(m.model);
      e.casts = true;
    }
    if (!m.canMove && !m.faceless) {
      int faces[6];
      float offset = 0.0f;
      const int count = bakedFaces(m.primitive, faces, offset);
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m.model)));
      for (int i = 0; i < count; ++i) {
        const int axis = faces[i] / 2;
        const float side = (faces[i] & 1) ? 1.0f : -1.0f;
        Vec3 n(0), u(0), v(0);
        n[axis] = side;
        u[(axis + 1) % 3] = 1.0f;
        v[(axis + 2) % 3] = 1.0f;
        const Vec3 corner = n * offset - (u + v) * 0.5f;
        Face f;
        f.origin = Vec3(m.model * glm::vec4(corner, 1));
        f.du = glm::mat3(m.model) * u;
        f.dv = glm::mat3(m.model) * v;
        if (m.primitive == Primitive::Cylinder && faces[i] == 0) {
          // Round the side from the seam behind (-x) and back, then bottom to top.
          f.round = true;
          const float across = (glm::length(Vec3(m.model[0])) + glm::length(Vec3(m.model[2])));
          f.du = Vec3(3.14159265f * across * 0.5f, 0, 0);
          f.dv = Vec3(m.model[1]);
        }
        const Vec3 wn = normalMatrix * n;
        f.normal = glm::dot(wn, wn) > 1e-20f ? glm::normalize(wn) : Vec3(0, 1, 0);
        e.faces.push_back(f);
      }
    }
    records_[m.id] = static_cast<int>(entries_.size());
    entries_.push_back(std::move(e));
  }

  // Texel counts at the finest spacing the budget allows, then shelves in the atlas.
  float texel = settings_.texel;
  auto along = [&](Vec3 span, float t) {
    return std::clamp(static_cast<int>(std::ceil(glm::length(span) / t)) + 1, 2,
                      settings_.mostAlongFace);
  };
  for (int tries = 0; tries < 16; ++tries) {
    long total = 0;
    for (const Entry& e : entries_)
      for (const Face& f : e.faces)
        total += static_cast<long>(along(f.du, texel)) * along(f.dv, texel);
    if (total <= settings_.mostTexels) break;
    texel *= std::sqrt(static_cast<float>(total) / settings_.mostTexels) * 1.05f;
  }
  struct Slot {
    int entry, face, w, h;
  };
  std::vector<Slot> slots;
  for (size_t i = 0; i < entries_.size(); ++i)
    for (size_t k = 0; k < entries_[i].faces.size(); ++k) {
      const Face& f = entries_[i].faces[k];
      slots.push_back(
          {static_cast<int>(i), static_cast<int>(k), along(f.du, texel), along(f.dv, texel)});
    }
  std::stable_sort(slots.begin(), slots.end(),
                   [](const Slot& a, const Slot& b) { return a.h > b.h; });
  const int width = settings_.atlasWidth;
  int x = 0, y = 0, shelf = 0;
  for (const Slot& s : slots) {
    if (x + s.w > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    Entry& e = entries_[static_cast<size_t>(s.entry)];
    Face& f = e.faces[static_cast<size_t>(s.face)];
    f.x = x;
    f.y = y;
    f.w = s.w;
    f.h = s.h;
    x += s.w;
    shelf = std::max(shelf, s.h);
  }
  width_ = slots.empty() ? 1 : width;
  height_ = std::max(1, y + shelf);
  // The uv of each face, now that the atlas's size is known.
  for (Entry& e : entries_) {
    int faces[6];
    float offset = 0.0f;
    const int count = e.left || e.faces.empty() ? 0 : bakedFaces(e.primitive, faces, offset);
    for (int i = 0; i < count; ++i) {
      const Face& f = e.faces[static_cast<size_t>(i)];
      e.uv.rect[faces[i]] = glm::vec4((f.x + 0.5f) / width_, (f.y + 0.5f) / height_,
                                      (f.w - 1.0f) / width_, (f.h - 1.0f) / height_);
    }
  }
  texels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), glm::vec4(0));
  // The same scene laid out the same way, lit by the same lamps, bakes the same light map: one
  // kept from an earlier run is read back instead (a few slots a scene at most).
  lastFromDisk_ = false;
  const bool cached = disk_.on() && !slot_.empty() && slotBakes_ < 4;
  const std::string slot = slot_ + "#" + std::to_string(slotBakes_++);
  const CacheKey key = cached ? bakeKey() : CacheKey{};
  const size_t texelBytes = texels_.size() * sizeof(glm::vec4);
  if (cached && disk_.readInto("bake", slot, key, texels_.data(), texelBytes)) {
    lastFromDisk_ = true;
  } else {
    std::fill(texels_.begin(), texels_.end(), glm::vec4(0));  // a failed read left rubbish
    // The largest first, so no thread is left with a big one at the end.
    std::vector<int> order(entries_.size());
    std::vector<long> texels(entries_.size(), 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
      order[i] = static_cast<int>(i);
      for (const Face& f : entries_[i].faces) texels[i] += static_cast<long>(f.w) * f.h;
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return texels[static_cast<size_t>(a)] > texels[static_cast<size_t>(b)];
    });
    parallelFor(static_cast<int>(order.size()), [&](int i) {
      bakeEntry(entries_[static_cast<size_t>(order[static_cast<size_t>(i)])]);
    });
    if (cached) disk_.write("bake", slot, key, texels_.data(), texelBytes);
  }
  rebuilt_ = true;
  dirtyFirst_ = dirtyLast_ = -1;
}

CacheKey LightBake::bakeKey() const {
  KeyWriter k;
  k.text(kBakeCode);
  const Settings& s = settings_;
  for (float f : {s.texel, s.occlusionRadius, s.occlusionStrength}) k.add(f);
  for (int i : {s.atlasWidth, s.mostTexels, s.mostAlongFace, width_, height_}) k.add(i);
  k.add(s.shadows);
  // What moves casts nothing and holds no texels: it is no part of the bake.
  for (const Entry& e : entries_) {
    if (e.left) continue;
    k.add(e.primitive);
    k.add(e.model);
    k.add(e.casts);
    k.add(e.weight);
    k.add(e.size);
    k.add(e.inverse);
    k.add(e.lo);
    k.add(e.hi);
    k.add(static_cast<uint64_t>(e.faces.size()));
    for (const Face& f : e.faces) {
      for (int i : {f.x, f.y, f.w, f.h}) k.add(i);
      for (const Vec3& v : {f.origin, f.du, f.dv, f.normal}) k.add(v);
      k.add(f.round);
    }
  }
  // The lamps in an order of their own: the records' order is the hash map's.
  std::vector<std::string> lamps;
  for (const auto& [id, r] : lights_) {
    if (!r.baked) continue;
    KeyWriter one;
    const LightItem& l = r.light;
    one.add(l.kind);
    for (const Vec3& v : {l.position, l.direction, l.color}) one.add(v);
    for (float f : {l.range, l.cosOuter, l.cosInner}) one.add(f);
    const CacheKey lk = one.key();
    lamps.emplace_back(reinterpret_cast<const char*>(&lk), sizeof lk);
  }
  std::sort(lamps.begin(), lamps.end());
  k.add(static_cast<uint64_t>(lamps.size()));
  for (const std::string& l : lamps) k.text(l);
  return k.key();
}

float LightBake::occlusion(const Entry& self, const std::vector<const Entry*>& around, Vec3 p,
                           Vec3 n) const {
  // The distance to the nearest neighbour at a few heights over the surface: open space keeps
  // each at its height, a wall or a floor close by takes from it (a rod or a post less).
  const float radius = settings_.occlusionRadius;
  float sum = 0.0f;
  constexpr int kSteps = 4;
  for (int k = 1; k <= kSteps; ++k) {
    const float h = radius * static_cast<float>(k) / kSteps;
    const Vec3 q = p + n * h;
    float most = 0.0f;
    for (const Entry* o : around)
      if (o != &self)
        most = std::max(most, (h - distanceTo(o->primitive, o->model, o->axes, q)) * o->weight);
    sum += most / h;
  }
  return std::clamp(sum / kSteps * settings_.occlusionStrength, 0.0f, 1.0f);
}

bool LightBake::blocks(const Entry& o, Vec3 from, Vec3 to) {
  // In the mesh's unit shape the segment is still a segment, and its parameter the same.
  const Vec3 a(o.inverse * glm::vec4(from, 1.0f)), b(o.inverse * glm::vec4(to, 1.0f));
  const Vec3 d = b - a;
  float enter = -1e30f, exit = 1e30f;
  // Narrows [enter, exit] to where the line lies within -h..h on `axis`; false if nowhere.
  auto slab = [&](int axis, float h) {
    if (std::abs(d[axis]) < 1e-12f) return std::abs(a[axis]) <= h;
    float t0 = (-h - a[axis]) / d[axis], t1 = (h - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    return enter < exit;
  };
  // Narrows it to where the line lies within radius 0.5 of the point c (on the axes given).
  auto round = [&](Vec3 c, Vec3 mask) {
    const Vec3 ad = d * mask, ao = (a - c) * mask;
    const float qa = glm::dot(ad, ad), qb = glm::dot(ao, ad), qc = glm::dot(ao, ao) - 0.25f;
    if (qa < 1e-20f) return qc <= 0.0f;
    const float disc = qb * qb - qa * qc;
    if (disc <= 0.0f) return false;
    const float root = std::sqrt(disc);
    enter = std::max(enter, (-qb - root) / qa);
    exit = std::min(exit, (-qb + root) / qa);
    return enter < exit;
  };
  // A flat shape is crossed at one point, which must lie between the ends.
  auto flat = [&](int axis, int u, int v) {
    if (std::abs(d[axis]) < 1e-12f) return false;
    const float t = -a[axis] / d[axis];
    if (t <= 1e-4f || t >= 1.0f - 1e-4f) return false;
    const Vec3 q = a + d * t;
    return std::abs(q[u]) <= 0.5f && std::abs(q[v]) <= 0.5f;
  };
  // A solid blocks only when the segment goes through it: an end inside it (a surface resting
  // on it, a bulb inside its shade) is not shadowed by it.
  auto through = [&] { return enter < exit && enter > 1e-4f && exit < 1.0f - 1e-4f; };
  const Vec3 xz(1, 0, 1), all(1);
  switch (o.primitive) {
    case Primitive::Box:
      return slab(0, 0.5f) && slab(1, 0.5f) && slab(2, 0.5f) && through();
    case Primitive::Plane:
      return flat(1, 0, 2);
    case Primitive::Quad:
      return flat(2, 0, 1);
    case Primitive::Cylinder:
      return slab(1, 0.5f) && round(Vec3(0), xz) && through();
    case Primitive::Sphere:
      return round(Vec3(0), all) && through();
    case Primitive::Capsule: {
      // Its unit shape runs 2 high: a round side between two half balls.
      if (slab(1, 0.5f) && round(Vec3(0), xz) && through()) return true;
      for (const float y : {-0.5f, 0.5f}) {
        enter = -1e30f;
        exit = 1e30f;
        if (round(Vec3(0, y, 0), all) && through()) return true;
      }
      return false;
    }
    default:  // the kit's shapes come to the bake as the boxes around them
      return false;
  }
  return false;
}

namespace {

// Softens a lamp's visibility over a few texels of a face (binomial, each way), so a shadow's
// edge fades rather than steps; a round side wraps about its seam.
void soften(std::vector<float>& v, int w, int h, bool wrap) {
  std::vector<float> tmp(v.size());
  constexpr float kWeights[5] = {1.0f / 16, 4.0f / 16, 6.0f / 16, 4.0f / 16, 1.0f / 16};
  auto pass = [&](const std::vector<float>& from, std::vector<float>& to, int along) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        float sum = 0.0f;
        for (int k = -2; k <= 2; ++k) {
          int x = i, y = j;
          if (along == 0) {
            x = wrap ? (i + k + w) % w : std::clamp(i + k, 0, w - 1);
          } else {
            y = std::clamp(j + k, 0, h - 1);
          }
          sum += kWeights[k + 2] * from[static_cast<size_t>(y) * w + x];
        }
        to[static_cast<size_t>(j) * w + i] = sum;
      }
  };
  if (w > 2) {
    pass(v, tmp, 0);
    v.swap(tmp);
  }
  if (h > 2) {
    pass(v, tmp, 1);
    v.swap(tmp);
  }
}

// How far off its surface a texel's ray to a lamp starts, so the surface does not shade itself.
constexpr float kRayLift = 0.02f;

// A lamp's own fitting (its shade, its rose, its arm: a thing no longer than this close round
// the bulb) casts none of its light's shadow: given to the bake as a box, it would throw a
// square of dark over the ceiling.
constexpr float kFittingSize = 1.2f, kFittingReach = 0.5f;

}  // namespace

bool LightBake::fittingOf(const Entry& o, const LightItem& light) {
  if (o.size > kFittingSize) return false;
  const Vec3 nearest = glm::clamp(light.position, o.lo, o.hi);
  return glm::length(nearest - light.position) < kFittingReach;
}

void LightBake::bakeEntry(const Entry& e) {
  std::vector<LightItem> lit;
  for (const auto& [id, r] : lights_)
    if (r.baked && lightReaches(r.light, (e.lo + e.hi) * 0.5f, glm::length(e.hi - e.lo) * 0.5f))
      lit.push_back(r.light);
  const float radius = settings_.occlusionRadius;
  std::vector<const Entry*> around;
  for (const Entry& o : entries_)
    if (!o.left && &o != &e && near(e.lo, e.hi, o.lo, o.hi, radius)) around.push_back(&o);
  // The still meshes that may stand between this mesh and each lamp (the sky's light is not
  // blocked: it comes in at every window).
  std::vector<std::vector<const Entry*>> casters(lit.size());
  if (settings_.shadows)
    for (size_t k = 0; k < lit.size(); ++k) {
      if (lit[k].kind == 2) continue;
      const Vec3 lo = glm::min(e.lo, lit[k].position), hi = glm::max(e.hi, lit[k].position);
      for (const Entry& o : entries_)
        if (!o.left && o.casts && &o != &e && near(lo, hi, o.lo, o.hi, 0.0f) &&
            !fittingOf(o, lit[k]))
          casters[k].push_back(&o);
    }

  constexpr int kTile = 8;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
  std::vector<int> tileLights;
  std::vector<const Entry*> tileAround, tileCasters;
  std::vector<std::vector<float>> seen(lit.size());  // per lamp, per texel: 1 lit, 0 shadowed
  std::vector<float> occ;
  std::vector<Vec3> points, normals;
  for (const Face& f : e.faces) {
    const size_t count = static_cast<size_t>(f.w) * static_cast<size_t>(f.h);
    for (auto& s : seen) s.assign(count, 1.0f);
    occ.assign(count, 0.0f);
    // The texel's point and facing: on a round side, at its angle about the axis.
    auto angle = [&](int i) {
      return (static_cast<float>(i) / (f.w - 1) - 0.5f) * 2.0f * 3.14159265f;
    };
    auto at = [&](int i, int j) {
      if (f.round) {
        const float a = angle(i);
        return Vec3(e.model * glm::vec4(0.5f * std::cos(a),
                                        static_cast<float>(j) / (f.h - 1) - 0.5f,
                                        0.5f * std::sin(a), 1.0f));
      }
      return f.origin + f.du * (static_cast<float>(i) / (f.w - 1)) +
             f.dv * (static_cast<float>(j) / (f.h - 1));
    };
    auto facing = [&](int i) {
      if (!f.round) return f.normal;
      const float a = angle(i);
      return glm::normalize(normalMatrix * Vec3(std::cos(a), 0, std::sin(a)));
    };
    // Each texel's point and facing, worked out once for the passes below.
    points.resize(count);
    normals.resize(static_cast<size_t>(f.w));
    for (int j = 0; j < f.h; ++j)
      for (int i = 0; i < f.w; ++i) points[static_cast<size_t>(j) * f.w + i] = at(i, j);
    for (int i = 0; i < f.w; ++i) normals[static_cast<size_t>(i)] = facing(i);
    auto point = [&](int i, int j) { return points[static_cast<size_t>(j) * f.w + i]; };
    bool anyShadow = false;
    for (int ty = 0; ty < f.h; ty += kTile)
      for (int tx = 0; tx < f.w; tx += kTile) {
        const int ex = std::min(f.w, tx + kTile), ey = std::min(f.h, ty + kTile);
        const Vec3 a = point(tx, ty), b = point(ex - 1, ey - 1), c = point(ex - 1, ty),
                   d = point(tx, ey - 1);
        const Vec3 lo = f.round ? e.lo : glm::min(glm::min(a, b), glm::min(c, d));
        const Vec3 hi = f.round ? e.hi : glm::max(glm::max(a, b), glm::max(c, d));
        const Vec3 centre = (lo + hi) * 0.5f;
        const float reach = glm::length(hi - lo) * 0.5f;
        tileLights.clear();
        for (size_t k = 0; k < lit.size(); ++k)
          if (lightReaches(lit[k], centre, reach)) tileLights.push_back(static_cast<int>(k));
        tileAround.clear();
        for (const Entry* o : around)
          if (near(lo, hi, o->lo, o->hi, radius)) tileAround.push_back(o);
        for (int j = ty; j < ey; ++j)
          for (int i = tx; i < ex; ++i) {
            const Vec3 p = point(i, j), n = normals[static_cast<size_t>(i)];
            occ[static_cast<size_t>(j) * f.w + i] =
                tileAround.empty() ? 0.0f : occlusion(e, tileAround, p, n);
          }
        for (const int k : tileLights) {
          const LightItem& l = lit[static_cast<size_t>(k)];
          tileCasters.clear();
          const Vec3 clo = glm::min(lo, l.position), chi = glm::max(hi, l.position);
          for (const Entry* o : casters[static_cast<size_t>(k)])
            if (near(clo, chi, o->lo, o->hi, kRayLift)) tileCasters.push_back(o);
          if (tileCasters.empty()) continue;
          for (int j = ty; j < ey; ++j)
            for (int i = tx; i < ex; ++i) {
              const Vec3 p = point(i, j), n = normals[static_cast<size_t>(i)];
              if (glm::dot(l.position - p, n) <= 0.0f) continue;  // faces away: dark anyway
              const Vec3 from = p + n * kRayLift;
              for (const Entry* o : tileCasters)
                if (blocks(*o, from, l.position)) {
                  seen[static_cast<size_t>(k)][static_cast<size_t>(j) * f.w + i] = 0.0f;
                  anyShadow = true;
                  break;
                }
            }
        }
      }
    if (anyShadow)
      for (auto& s : seen) soften(s, f.w, f.h, f.round);
    for (int j = 0; j < f.h; ++j)
      for (int i = 0; i < f.w; ++i) {
        const Vec3 p = point(i, j), n = normals[static_cast<size_t>(i)];
        const size_t t = static_cast<size_t>(j) * f.w + i;
        Vec3 light(0);
        for (size_t k = 0; k < lit.size(); ++k)
          if (seen[k][t] > 0.0f) light += lightAt(lit[k], p, n) * seen[k][t];
        texels_[static_cast<size_t>(f.y + j) * static_cast<size_t>(width_) +
                static_cast<size_t>(f.x + i)] = glm::vec4(light, occ[t]);
      }
  }
}

bool LightBake::floorBelow(Vec3 p, float depth, float& top) const {
  bool found = false;
  for (const Entry& e : entries_) {
    if (e.left || !e.casts || p.x < e.lo.x || p.x > e.hi.x || p.z < e.lo.z || p.z > e.hi.z)
      continue;
    if (e.hi.y > p.y || e.hi.y < p.y - depth || (found && e.hi.y <= top)) continue;
    top = e.hi.y;
    found = true;
  }
  return found;
}

bool LightBake::blockedFrom(const void* id, const void* lightId, const LightItem& light) {
  auto it = records_.find(id);
  if (!settings_.shadows || light.kind == 2 || it == records_.end()) return false;
  const Entry& e = entries_[static_cast<size_t>(it->second)];
  if (e.left) return false;
  auto& known = blocked_[id];
  for (const auto& [l, b] : known)
    if (l == lightId) return b;
  // Seen from any face of its box that faces the lamp, it is lit: a tall block's middle lies
  // buried behind its neighbours (a stair's step), its top does not.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
  bool b = true;
  for (int face = 0; face < 6 && b; ++face) {
    Vec3 n(0);
    n[face / 2] = (face & 1) ? 1.0f : -1.0f;
    const Vec3 centre(e.model * glm::vec4(n * 0.5f, 1.0f));
    const Vec3 out = glm::normalize(normalMatrix * n);
    if (glm::dot(light.position - centre, out) <= 0.0f) continue;
    const Vec3 from = centre + out * kRayLift;
    const Vec3 lo = glm::min(from, light.position), hi = glm::max(from, light.position);
    bool hidden = false;
    for (const Entry& o : entries_)
      if (!o.left && o.casts && &o != &e && near(lo, hi, o.lo, o.hi, 0.0f) &&
          !fittingOf(o, light) && blocks(o, from, light.position)) {
        hidden = true;
        break;
      }
    b = hidden;
  }
  known.emplace_back(lightId, b);
  return b;
}

void LightBake::dirty(int first, int last) {
  dirtyFirst_ = dirtyFirst_ < 0 ? first : std::min(dirtyFirst_, first);
  dirtyLast_ = std::max(dirtyLast_, last);
}

bool LightBake::takeDirtyRows(int& first, int& last) {
  if (dirtyFirst_ < 0) return false;
  first = dirtyFirst_;
  last = dirtyLast_;
  dirtyFirst_ = dirtyLast_ = -1;
  return true;
}

glm::vec4 LightBake::sample(glm::vec2 uv) const {
  if (texels_.empty()) return glm::vec4(0);
  const float fx = uv.x * width_ - 0.5f, fy = uv.y * height_ - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float ax = fx - x0, ay = fy - y0;
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return texels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  };
  return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), ax),
                  glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), ax), ay);
}

}  // namespace dh::frontend
