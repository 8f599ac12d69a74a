#include "frontend/render/Occlusion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dh::frontend {

namespace {

// Nothing nearer the eye than this (clip w, metres) is drawn into the picture or hidden by it:
// faces reaching behind the eye are cut off here, short of where the projection blows up.
constexpr float kNearest = 0.05f;
constexpr float kNone = std::numeric_limits<float>::infinity();
// A pixel's 4 by 4 sample points, from its centre.
constexpr float kPointX[16] = {-0.375f, -0.125f, 0.125f, 0.375f, -0.375f, -0.125f, 0.125f, 0.375f,
                               -0.375f, -0.125f, 0.125f, 0.375f, -0.375f, -0.125f, 0.125f, 0.375f};
constexpr float kPointY[16] = {-0.375f, -0.375f, -0.375f, -0.375f, -0.125f, -0.125f,
                               -0.125f, -0.125f, 0.125f,  0.125f,  0.125f,  0.125f,
                               0.375f,  0.375f,  0.375f,  0.375f};

}  // namespace

OcclusionBuffer::OcclusionBuffer(const glm::mat4& viewProjection, Vec3 eye)
    : viewProjection_(viewProjection),
      eye_(eye),
      depthAxis_(viewProjection[0][3], viewProjection[1][3], viewProjection[2][3]),
      depthAt0_(viewProjection[3][3]),
      depth_(static_cast<size_t>(kWidth * kHeight), 0.0f),
      partFar_(depth_.size(), kNone),
      partMask_(depth_.size(), 0) {}

void OcclusionBuffer::addBox(const glm::mat4& model) {
  glm::vec4 corner[8];
  for (int c = 0; c < 8; ++c)
    corner[c] = model * glm::vec4((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f,
                                  (c & 4) ? 0.5f : -0.5f, 1.0f);
  // Each face's corners in order round it: -x, +x, -y, +y, -z, +z.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  const Vec3 middle(model[3]);
  for (const auto& face : kFaces) {
    const Vec3 a(corner[face[0]]), b(corner[face[1]]), c(corner[face[2]]), d(corner[face[3]]);
    const Vec3 centre = (a + b + c + d) * 0.25f;
    Vec3 normal = glm::cross(b - a, d - a);
    if (glm::dot(normal, centre - middle) < 0.0f) normal = -normal;
    if (glm::dot(normal, eye_ - centre) <= 0.0f) continue;  // turned away, or edge on
    glm::vec4 clip[4];
    for (int k = 0; k < 4; ++k) clip[k] = viewProjection_ * corner[face[k]];
    fillPolygon(clip, 4);
  }
}

void OcclusionBuffer::fillPolygon(const glm::vec4* in, int count) {
  // Cut off what lies nearer than kNearest (a wall beside the eye runs behind it).
  glm::vec4 cut[8];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const glm::vec4 &p = in[i], &q = in[(i + 1) % count];
    const bool pIn = p.w >= kNearest, qIn = q.w >= kNearest;
    if (pIn) cut[n++] = p;
    if (pIn != qIn) cut[n++] = p + (q - p) * ((kNearest - p.w) / (q.w - p.w));
  }
  if (n < 3) return;
  // On the picture: x and y in pixels, and 1/w, which runs linearly across a flat face there.
  glm::vec3 s[8];
  for (int i = 0; i < n; ++i)
    s[i] = glm::vec3((cut[i].x / cut[i].w * 0.5f + 0.5f) * kWidth,
                     (cut[i].y / cut[i].w * 0.5f + 0.5f) * kHeight, 1.0f / cut[i].w);
  float area = 0.0f;
  for (int i = 0; i < n; ++i) {
    const glm::vec3 &p = s[i], &q = s[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  // Too small to cover a pixel of its own (a wall's end far off): no use as a cover.
  if (std::abs(area) < 2.0f) return;
  const float turn = area > 0.0f ? 1.0f : -1.0f;
  // 1/w = ax + by + c, from the corner and the two others that span the most.
  int best = 1;
  float spread = 0.0f;
  for (int i = 1; i + 1 < n; ++i) {
    const float span = std::abs((s[i].x - s[0].x) * (s[i + 1].y - s[0].y) -
                                (s[i + 1].x - s[0].x) * (s[i].y - s[0].y));
    if (span > spread) spread = span, best = i;
  }
  if (spread < 1e-9f) return;
  const glm::vec3 u = s[best] - s[0], v = s[best + 1] - s[0];
  const float det = u.x * v.y - v.x * u.y;
  const float da = (u.z * v.y - v.z * u.y) / det, db = (u.x * v.z - v.x * u.z) / det;
  const float dc = s[0].z - da * s[0].x - db * s[0].y;
  // A pixel counts only where the face covers all of it: each edge keeps the pixel's centre at
  // least half the pixel's width along the edge's normal inside.
  struct Edge {
    float a, b, c, margin;
  } edge[8];
  float lowX = kNone, lowY = kNone, highX = -kNone, highY = -kNone;
  for (int i = 0; i < n; ++i) {
    const glm::vec3 &p = s[i], &q = s[(i + 1) % n];
    const float a = -(q.y - p.y) * turn, b = (q.x - p.x) * turn;
    edge[i] = {a, b, -(a * p.x + b * p.y), 0.5f * (std::abs(a) + std::abs(b))};
    lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
    lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
  }
  // Held to the picture first: a face reaching near the eye lands far off it.
  auto span = [](float low, float high, int size, int& from, int& to) {
    from = static_cast<int>(std::floor(std::clamp(low, 0.0f, static_cast<float>(size))));
    to = static_cast<int>(std::ceil(std::clamp(high, 0.0f, static_cast<float>(size))));
  };
  int x0, x1, y0, y1;
  span(lowX, highX, kWidth, x0, x1);
  span(lowY, highY, kHeight, y0, y1);
  // The farthest the face comes over a pixel: 1/w at its centre less its slope to a corner.
  const float slack = 0.5f * (std::abs(da) + std::abs(db));
  for (int y = y0; y < y1; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    // Along the row each edge bounds the pixel centres it keeps inside: by a whole pixel's
    // margin for those it covers all of, by none for those it touches at all.
    float wholeFrom = static_cast<float>(x0), wholeTo = static_cast<float>(x1);
    float touchFrom = wholeFrom, touchTo = wholeTo;
    for (int i = 0; i < n; ++i) {
      const Edge& e = edge[i];
      const float rest = e.b * cy + e.c;
      if (std::abs(e.a) < 1e-12f) {
        if (rest < e.margin) wholeTo = -1.0f;
        if (rest < -e.margin) touchTo = -1.0f;
        continue;
      }
      const float whole = (e.margin - rest) / e.a, touch = (-e.margin - rest) / e.a;
      if (e.a > 0.0f) {
        wholeFrom = std::max(wholeFrom, whole - 0.5f);
        touchFrom = std::max(touchFrom, touch - 0.5f);
      } else {
        wholeTo = std::min(wholeTo, whole - 0.5f);
        touchTo = std::min(touchTo, touch - 0.5f);
      }
    }
    // Pixel x is in a range [from, to] of its left edge when from <= x <= to.
    const int tx0 = std::max(x0, static_cast<int>(std::ceil(touchFrom)));
    const int tx1 = std::min(x1 - 1, static_cast<int>(std::floor(touchTo)));
    const int wx0 = static_cast<int>(std::ceil(wholeFrom));
    const int wx1 = static_cast<int>(std::floor(wholeTo));
    for (int x = tx0; x <= tx1; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      const float farInverse = da * cx + db * cy + dc - slack;
      if (farInverse <= 0.0f) continue;
      const size_t at = static_cast<size_t>(y * kWidth + x);
      if (farInverse <= depth_[at]) continue;  // covered nearer already: nothing to add
      if (x >= wx0 && x <= wx1) {
        depth_[at] = std::max(depth_[at], farInverse);
        any_ = true;
        continue;
      }
      // Along an edge the face covers part of the pixel, told at 4 by 4 points; faces that
      // meet there (a wall and the floor) cover it between them, at the farther's depth.
      // Only the edges that cross the pixel decide which points are in.
      uint16_t mask = 0xffff;
      for (int i = 0; i < n && mask; ++i) {
        const Edge& e = edge[i];
        const float centre = e.a * cx + e.b * cy + e.c;
        if (centre >= e.margin) continue;
        unsigned in = 0;
        for (int k = 0; k < 16; ++k)
          in |= static_cast<unsigned>(centre + e.a * kPointX[k] + e.b * kPointY[k] >= 0.0f) << k;
        mask &= static_cast<uint16_t>(in);
      }
      if (!mask) continue;
      partFar_[at] = std::min(partFar_[at], farInverse);
      partMask_[at] = static_cast<uint16_t>(partMask_[at] | mask);
      if (partMask_[at] == 0xffff) {
        depth_[at] = std::max(depth_[at], partFar_[at]);
        any_ = true;
      }
    }
  }
}

bool OcclusionBuffer::hides(Vec3 center, float radius) const {
  if (!any_) return false;
  const float reach = radius * glm::length(depthAxis_);
  const float nearest = glm::dot(depthAxis_, center) + depthAt0_ - reach;
  if (nearest <= kNearest) return false;
  // The sphere's outline lies inside the outline of the cube around it.
  float lowX = kNone, lowY = kNone, highX = -kNone, highY = -kNone;
  for (int c = 0; c < 8; ++c) {
    const Vec3 p = center + radius * Vec3((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f,
                                          (c & 4) ? 1.0f : -1.0f);
    const glm::vec4 q = viewProjection_ * glm::vec4(p, 1.0f);
    if (q.w <= kNearest) return false;
    const float x = (q.x / q.w * 0.5f + 0.5f) * kWidth, y = (q.y / q.w * 0.5f + 0.5f) * kHeight;
    lowX = std::min(lowX, x), highX = std::max(highX, x);
    lowY = std::min(lowY, y), highY = std::max(highY, y);
  }
  if (highX < 0.0f || highY < 0.0f || lowX > kWidth || lowY > kHeight) return false;
  // Every pixel the outline touches, and one more all round.
  auto pixel = [](float at, int size) {
    return static_cast<int>(std::floor(std::clamp(at, 0.0f, static_cast<float>(size - 1))));
  };
  const int x0 = std::max(0, pixel(lowX, kWidth) - 1),
            x1 = std::min(kWidth - 1, pixel(highX, kWidth) + 1);
  const int y0 = std::max(0, pixel(lowY, kHeight) - 1),
            y1 = std::min(kHeight - 1, pixel(highY, kHeight) + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (!(depth_[static_cast<size_t>(y * kWidth + x)] > 1.0f / nearest)) return false;
  return true;
}

}  // namespace dh::frontend
