#include "frontend/render/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Builtins.h"
#include "frontend/render/MeshBuilder.h"

namespace dh::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;
// Where two neighbouring faces of a profile or an outline meet at more than this angle the
// edge stays sharp (a table top's rim); below it the normals are shared (a vase's belly).
const float kSmoothCos = std::cos(40.0f * kPi / 180.0f);

Vec3 flat(Vec2 p) { return {p.x, p.y, 0.0f}; }

// The normal at a joint between two edges with normals `a` and `b`: shared when the bend is
// gentle, else the edge's own.
Vec2 joint(Vec2 own, Vec2 other) {
  if (glm::dot(own, other) < kSmoothCos) return own;
  return glm::normalize(own + other);
}

// Twice the signed area of a closed outline (positive counter-clockwise).
float signedArea(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a;
}

// Consecutive points closer than this are one point.
constexpr float kSame = 1e-5f;

template <class V>
std::vector<V> withoutRepeats(const std::vector<V>& in, bool closed) {
  std::vector<V> out;
  for (const V& p : in)
    if (out.empty() || glm::length(p - out.back()) > kSame) out.push_back(p);
  if (closed)
    while (out.size() > 1 && glm::length(out.front() - out.back()) <= kSame) out.pop_back();
  return out;
}

// A counter-clockwise simple polygon cut into triangles by clipping ears. A polygon whose edges
// cross has no ear at some point; what is left then is fanned, so a faulty outline still gives
// a closed cap rather than a hole.
std::vector<uint32_t> triangulate(const std::vector<Vec2>& p) {
  std::vector<uint32_t> left(p.size()), out;
  for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<uint32_t>(i);
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  while (left.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const uint32_t a = left[(i + left.size() - 1) % left.size()], b = left[i],
                     c = left[(i + 1) % left.size()];
      if (cross(p[a], p[b], p[c]) <= 1e-9f) continue;  // a reflex or flat corner
      bool inside = false;
      for (uint32_t q : left) {
        if (q == a || q == b || q == c) continue;
        if (cross(p[a], p[b], p[q]) >= 0 && cross(p[b], p[c], p[q]) >= 0 &&
            cross(p[c], p[a], p[q]) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  for (size_t i = 1; i + 1 < left.size(); ++i)
    out.insert(out.end(), {left[0], left[i], left[i + 1]});
  return out;
}

// A flat disc of `points` (a ring, in order) facing `n`, fanned from its centre.
void disc(MeshBuilder& b, const std::vector<Vec3>& ring, Vec3 centre, Vec3 n) {
  const uint32_t c = b.vertex(centre, n);
  const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
  for (const Vec3& p : ring) b.vertex(p, n);
  const uint32_t count = static_cast<uint32_t>(ring.size());
  for (uint32_t i = 0; i < count; ++i) b.triangle(c, first + i, first + (i + 1) % count, n);
}

}  // namespace

MeshData roundedBox(Vec3 size, float bevel, int steps) {
  size = glm::max(size, Vec3(1e-4f));
  const float b = std::clamp(bevel, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
  const Vec3 half = size * 0.5f, inner = half - b;
  steps = std::max(1, steps);
  // Along each axis a face's grid runs over the flat middle and, at each end, over its half of
  // the quarter turn: the points of a box of `half` pushed out from the inner box onto the
  // rounding. Spaced by tan, they land at even angles round the edge once pushed.
  const int each = b > 0 ? steps / 2 + steps % 2 : 0;  // facets on each face's side of an edge
  auto line = [&](int axis) {
    std::vector<float> at;
    for (int k = each; k >= 0; --k)
      at.push_back(
          -(inner[axis] + b * std::tan(0.25f * kPi * static_cast<float>(k) / std::max(1, each))));
    for (int k = 0; k <= each; ++k)
      at.push_back(inner[axis] +
                   b * std::tan(0.25f * kPi * static_cast<float>(k) / std::max(1, each)));
    return withoutRepeats(at, false);
  };
  MeshBuilder mb;
  for (int axis = 0; axis < 3; ++axis) {
    const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
    const std::vector<float> us = line(ua), vs = line(va);
    for (float side : {-1.0f, 1.0f}) {
      Vec3 facing(0);
      facing[axis] = side;
      const uint32_t first = static_cast<uint32_t>(mb.m.vertexCount());
      for (float v : vs)
        for (float u : us) {
          Vec3 p(0);
          p[axis] = side * half[axis];
          p[ua] = u;
          p[va] = v;
          const Vec3 core = glm::clamp(p, -inner, inner);
          const Vec3 out = p - core;
          const Vec3 n = glm::length(out) > 1e-9f ? glm::normalize(out) : facing;
          mb.vertex(core + n * b, b > 0 ? n : facing);
        }
      const uint32_t row = static_cast<uint32_t>(us.size());
      for (uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
          const uint32_t a = first + j * row + i, c = a + row;
          mb.triangle(a, a + 1, c + 1, facing);
          mb.triangle(a, c + 1, c, facing);
        }
    }
  }
  return mb.m;
}

MeshData lathe(const std::vector<Vec2>& input, int sides) {
  std::vector<Vec2> profile;
  for (Vec2 p : withoutRepeats(input, false)) profile.push_back({std::max(0.0f, p.x), p.y});
  MeshBuilder b;
  if (profile.size() < 2) return b.m;
  // The swept area's sign says which way the profile runs; normals point out of the solid.
  float area = 0;
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    area += (profile[i].x + profile[i + 1].x) * (profile[i + 1].y - profile[i].y);
  const float out = area >= 0 ? 1.0f : -1.0f;
  sides = std::clamp(sides, 3, 64);
  const size_t n = profile.size();
  std::vector<Vec2> edge(n - 1);  // each segment's normal in (radial, y)
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec2 d = profile[i + 1] - profile[i];
    edge[i] = glm::normalize(Vec2(d.y, -d.x) * out);
  }
  auto ringAt = [&](Vec2 p, Vec2 nrm) {
    const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
    for (int s = 0; s <= sides; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const Vec3 radial(std::cos(a), 0, std::sin(a));
      b.vertex(radial * p.x + Vec3(0, p.y, 0), glm::normalize(radial * nrm.x + Vec3(0, nrm.y, 0)));
    }
    return first;
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec2 n0 = i > 0 ? joint(edge[i], edge[i - 1]) : edge[i];
    const Vec2 n1 = i + 2 < n ? joint(edge[i], edge[i + 1]) : edge[i];
    const uint32_t r0 = ringAt(profile[i], n0), r1 = ringAt(profile[i + 1], n1);
    const Vec3 mid(edge[i].x, edge[i].y, 0);
    for (int s = 0; s < sides; ++s) {
      const uint32_t a = r0 + s, c = r1 + s;
      const float angle = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(sides);
      const Vec3 facing(std::cos(angle) * mid.x, mid.y, std::sin(angle) * mid.x);
      // A ring on the axis is a point: half of each quad there is nothing.
      if (profile[i].x > kSame) b.triangle(a, a + 1, c, facing);
      if (profile[i + 1].x > kSame) b.triangle(a + 1, c + 1, c, facing);
    }
  }
  for (size_t end : {size_t{0}, n - 1}) {
    const Vec2 p = profile[end];
    if (p.x <= kSame) continue;
    const float other = profile[end == 0 ? 1 : n - 2].y;
    const Vec3 facing(0, p.y >= other ? 1.0f : -1.0f, 0);
    std::vector<Vec3> ring;
    for (int s = 0; s < sides; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      ring.push_back({std::cos(a) * p.x, p.y, std::sin(a) * p.x});
    }
    disc(b, ring, {0, p.y, 0}, facing);
  }
  return b.m;
}

MeshData extrusion(const std::vector<Vec2>& input, float depth) {
  std::vector<Vec2> outline = withoutRepeats(input, true);
  MeshBuilder b;
  if (outline.size() < 3 || std::abs(signedArea(outline)) < 1e-9f) return b.m;
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const size_t n = outline.size();
  const float h = 0.5f * depth;
  std::vector<Vec2> edge(n);  // outward normal of edge i (from point i to i + 1)
  for (size_t i = 0; i < n; ++i) {
    const Vec2 d = outline[(i + 1) % n] - outline[i];
    edge[i] = glm::normalize(Vec2(d.y, -d.x));
  }
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const Vec2 n0 = joint(edge[i], edge[(i + n - 1) % n]), n1 = joint(edge[i], edge[j]);
    const uint32_t a = b.vertex({outline[i], -h}, flat(n0)),
                   c = b.vertex({outline[j], -h}, flat(n1));
    const uint32_t a2 = b.vertex({outline[i], h}, flat(n0)),
                   c2 = b.vertex({outline[j], h}, flat(n1));
    b.triangle(a, c, c2, flat(edge[i]));
    b.triangle(a, c2, a2, flat(edge[i]));
  }
  const std::vector<uint32_t> tris = triangulate(outline);
  for (float side : {-1.0f, 1.0f}) {
    const Vec3 nrm(0, 0, side);
    const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
    for (Vec2 p : outline) b.vertex({p, side * h}, nrm);
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
      b.triangle(first + tris[t], first + tris[t + 1], first + tris[t + 2], nrm);
  }
  return b.m;
}

MeshData tube(const std::vector<Vec3>& input, float radius, int sides) {
  const std::vector<Vec3> path = withoutRepeats(input, false);
  MeshBuilder b;
  if (path.size() < 2 || radius <= 0) return b.m;
  sides = std::clamp(sides, 3, 64);
  const size_t n = path.size();
  std::vector<Vec3> along(n);  // the direction of the tube at each point
  for (size_t i = 0; i < n; ++i) {
    const Vec3 in = i > 0 ? glm::normalize(path[i] - path[i - 1]) : Vec3(0);
    const Vec3 out = i + 1 < n ? glm::normalize(path[i + 1] - path[i]) : Vec3(0);
    const Vec3 sum = in + out;
    along[i] = glm::length(sum) > 1e-4f ? glm::normalize(sum) : (i + 1 < n ? out : in);
  }
  // A side vector carried along the path, so the rings do not twist.
  Vec3 side = std::abs(along[0].y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  std::vector<uint32_t> rings(n);
  std::vector<std::vector<Vec3>> ends(2);
  for (size_t i = 0; i < n; ++i) {
    side = side - along[i] * glm::dot(side, along[i]);
    if (glm::length(side) < 1e-4f) side = glm::cross(along[i], Vec3(1, 0, 0));
    side = glm::normalize(side);
    const Vec3 up = glm::cross(along[i], side);
    rings[i] = static_cast<uint32_t>(b.m.vertexCount());
    for (int s = 0; s <= sides; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const Vec3 r = side * std::cos(a) + up * std::sin(a);
      b.vertex(path[i] + r * radius, r);
      if ((i == 0 || i + 1 == n) && s < sides) ends[i == 0 ? 0 : 1].push_back(path[i] + r * radius);
    }
  }
  for (size_t i = 0; i + 1 < n; ++i)
    for (int s = 0; s < sides; ++s) {
      const uint32_t a = rings[i] + s, c = rings[i + 1] + s;
      const Vec3 facing = b.normal(a) + b.normal(a + 1) + b.normal(c) + b.normal(c + 1);
      b.triangle(a, a + 1, c + 1, facing);
      b.triangle(a, c + 1, c, facing);
    }
  disc(b, ends[0], path[0], -along[0]);
  disc(b, ends[1], path[n - 1], along[n - 1]);
  return b.m;
}

MeshData textSlab(const TextBitmap& bm) {
  MeshBuilder b;
  if (bm.width <= 0 || bm.height <= 0 ||
      bm.coverage.size() < static_cast<size_t>(bm.width) * static_cast<size_t>(bm.height))
    return b.m;
  const float unit = 1.0f / static_cast<float>(bm.height);
  const float x0 = -0.5f * static_cast<float>(bm.width) * unit;
  // Runs of covered pixels on each row; a run that goes on unchanged on the rows below grows
  // down instead of starting a new rectangle.
  struct Run {
    int from, to, top;
  };
  std::vector<Run> open;
  const Vec3 n(0, 0, -1);
  auto emit = [&](const Run& r, int bottom) {
    const Vec3 corner(x0 + static_cast<float>(r.from) * unit,
                      0.5f - static_cast<float>(bottom) * unit, 0);
    b.face(corner, {static_cast<float>(r.to - r.from) * unit, 0, 0},
           {0, static_cast<float>(bottom - r.top) * unit, 0}, n);
  };
  for (int y = 0; y <= bm.height; ++y) {
    std::vector<std::pair<int, int>> runs;
    if (y < bm.height) {
      const uint8_t* row =
          bm.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(bm.width);
      for (int x = 0; x < bm.width;) {
        if (row[x] < 128) {
          ++x;
          continue;
        }
        const int from = x;
        while (x < bm.width && row[x] >= 128) ++x;
        runs.emplace_back(from, x);
      }
    }
    std::vector<Run> next;
    for (const Run& r : open) {
      const bool goesOn =
          std::find(runs.begin(), runs.end(), std::make_pair(r.from, r.to)) != runs.end();
      if (goesOn)
        next.push_back(r);
      else
        emit(r, y);
    }
    for (const auto& run : runs)
      if (std::none_of(next.begin(), next.end(),
                       [&](const Run& r) { return r.from == run.first && r.to == run.second; }))
        next.push_back({run.first, run.second, y});
    open = std::move(next);
  }
  return b.m;
}

// ---- the cache ----

namespace {

std::vector<Vec2> asPoints2(const std::vector<Vec3>& in, const std::vector<Vec2>& otherwise) {
  if (in.empty()) return otherwise;
  std::vector<Vec2> out;
  for (const Vec3& p : in) out.emplace_back(p.x, p.y);
  return out;
}

// Half the sides, at least eight and a multiple of four, so the coarse form still reaches as
// far as the full one along both axes across it.
int coarseSides(int sides) { return std::max(8, (sides / 2 + 3) / 4 * 4); }

template <class T>
void put(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

KitShape MeshKit::build(const engine::MeshRenderer& m, Vec3 scale) const {
  using engine::Primitive;
  KitShape k;
  switch (m.primitive) {
    case Primitive::Rounded: {
      // Built at the object's own size, then brought back to the unit box its placement scales:
      // the normals scale the other way, so once placed they are the rounding's own.
      auto unit = [&](float bevel, int steps) {
        MeshData mesh = roundedBox(scale, bevel, steps);
        for (size_t i = 0; i < mesh.vertexCount(); ++i) {
          float* v = &mesh.vertices[i * 6];
          const Vec3 p = Vec3(v[0], v[1], v[2]) / scale;
          const Vec3 nrm = glm::normalize(Vec3(v[3], v[4], v[5]) * scale);
          std::memcpy(v, &p, sizeof p);
          std::memcpy(v + 3, &nrm, sizeof nrm);
        }
        return mesh;
      };
      // A narrow bevel shows no facets at two a quarter turn, and costs a third of four; small
      // on screen, it is a pixel wide and a square edge reads the same.
      const bool narrow = m.bevel < 0.03f;
      k.mesh = unit(m.bevel, narrow ? 2 : 4);
      k.coarse = narrow ? unit(0.0f, 1) : unit(m.bevel, 2);
      break;
    }
    case Primitive::Lathe: {
      const auto profile = asPoints2(m.profile, {{0.5f, -0.5f}, {0.5f, 0.5f}});
      k.mesh = lathe(profile, m.sides);
      if (coarseSides(m.sides) < m.sides) k.coarse = lathe(profile, coarseSides(m.sides));
      break;
    }
    case Primitive::Extrude:
      k.mesh = extrusion(
          asPoints2(m.outline, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}), 1.0f);
      break;
    case Primitive::Tube: {
      const auto path = m.path.empty() ? std::vector<Vec3>{{0, -0.5f, 0}, {0, 0.5f, 0}} : m.path;
      k.mesh = tube(path, m.radius, m.sides);
      if (coarseSides(m.sides) < m.sides) k.coarse = tube(path, m.radius, coarseSides(m.sides));
      break;
    }
    case Primitive::Label:
      if (rasterise_ && !m.text.empty()) k.mesh = textSlab(rasterise_(m.text));
      break;
    default:
      break;
  }
  if (k.mesh.vertexCount() == 0) return k;
  k.low = Vec3(1e30f);
  k.high = Vec3(-1e30f);
  for (size_t i = 0; i < k.mesh.vertexCount(); ++i) {
    const Vec3 p(k.mesh.vertices[i * 6], k.mesh.vertices[i * 6 + 1], k.mesh.vertices[i * 6 + 2]);
    k.low = glm::min(k.low, p);
    k.high = glm::max(k.high, p);
  }
  k.center = (k.low + k.high) * 0.5f;
  k.radius = glm::length(k.high - k.low) * 0.5f;
  return k;
}

int MeshKit::shapeOf(const engine::MeshRenderer& m, const std::weak_ptr<Lifetime>& life,
                     const glm::mat4& model) {
  using engine::Primitive;
  if (!m.isKitShape()) return -1;
  // Only the rounded box's shape depends on its size, and only to a tenth of a millimetre.
  Vec3 scale(1.0f);
  if (m.primitive == Primitive::Rounded)
    for (int k = 0; k < 3; ++k)
      scale[k] = std::max(1e-4f, std::round(glm::length(Vec3(model[k])) * 1e4f) / 1e4f);
  auto seen = seen_.find(&m);
  if (seen != seen_.end() && !seen->second.life.expired() &&
      !seen->second.life.owner_before(life) && !life.owner_before(seen->second.life) &&
      seen->second.scale == scale)
    return seen->second.id;

  std::string key;
  put(key, m.primitive);
  switch (m.primitive) {
    case Primitive::Rounded:
      put(key, scale);
      put(key, m.bevel);
      break;
    case Primitive::Lathe:
    case Primitive::Extrude:
    case Primitive::Tube:
      put(key, m.sides);
      put(key, m.radius);
      for (const auto* list : {&m.profile, &m.outline, &m.path}) {
        put(key, list->size());
        for (const Vec3& p : *list) put(key, p);
      }
      break;
    case Primitive::Label:
      key += m.text;
      break;
    default:
      break;
  }
  auto [it, fresh] = byKey_.try_emplace(key, static_cast<int>(shapes_.size()));
  if (fresh) shapes_.push_back(std::make_unique<KitShape>(build(m, scale)));
  // Components of objects that are gone stay in the table until their address is reused; keep
  // it from growing without bound over many scenes.
  if (seen_.size() > 4 * (shapes_.size() + 1024))
    std::erase_if(seen_, [](const auto& e) { return e.second.life.expired(); });
  seen_[&m] = {life, scale, it->second};
  return it->second;
}

}  // namespace dh::frontend
