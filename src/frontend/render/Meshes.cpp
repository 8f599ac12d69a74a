#include "frontend/render/Meshes.h"

#include "frontend/render/MeshBuilder.h"

#include <cmath>

#include "core/Math.h"
#include "engine/Builtins.h"

namespace dh::frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

// Facets around the round shapes and from pole to pole of a sphere: the full shape, and the
// coarse one drawn where it covers only a few dozen pixels (see kCoarseBelowPixels).
struct Tessellation {
  int segments = 24, rings = 16;
};
constexpr Tessellation kFull{24, 16}, kCoarse{12, 8};

using Builder = MeshBuilder;

MeshData box() {
  Builder b;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0), u(0), v(0);
      n[axis] = side;
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      b.face(n * h - (u + v) * h, u, v, n);
    }
  }
  return b.m;
}

MeshData plane() {
  Builder b;
  b.face({-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  b.m.twoSided = true;
  return b.m;
}

MeshData quad() {
  Builder b;
  b.face({-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  b.m.twoSided = true;
  return b.m;
}

// A surface of revolution about y: `profile(t)` gives (radius, y, normal's radial part, normal's
// y part) for t from 0 (bottom) to 1 (top).
template <class Profile>
void lathe(Builder& b, int rows, int segments, Profile profile) {
  const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
  for (int r = 0; r <= rows; ++r) {
    const glm::vec4 p = profile(static_cast<float>(r) / rows);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      const Vec3 radial(std::cos(a), 0, std::sin(a));
      b.vertex(radial * p.x + Vec3(0, p.y, 0), glm::normalize(radial * p.z + Vec3(0, p.w, 0)));
    }
  }
  const uint32_t stride = segments + 1;
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t i0 = first + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      const Vec3 out = b.normal(i0) + b.normal(i1) + b.normal(i2) + b.normal(i3);
      // At a pole a ring shrinks to a point and half its quad to nothing.
      if (glm::length(b.at(i0) - b.at(i1)) > 1e-6f) b.triangle(i0, i1, i2, out);
      if (glm::length(b.at(i2) - b.at(i3)) > 1e-6f) b.triangle(i1, i3, i2, out);
    }
  }
}

MeshData sphere(Tessellation tess) {
  Builder b;
  lathe(b, tess.rings, tess.segments, [](float t) {
    const float phi = kPi * (t - 0.5f);
    const float c = std::cos(phi), s = std::sin(phi);
    return glm::vec4(0.5f * c, 0.5f * s, c, s);
  });
  return b.m;
}

// A flat disc at height y facing `up` (+1) or down (-1).
void cap(Builder& b, float y, float up, int segments) {
  const Vec3 n(0, up, 0);
  const uint32_t centre = b.vertex({0, y, 0}, n);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    const uint32_t p0 = b.vertex({0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n);
    const uint32_t p1 = b.vertex({0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n);
    b.triangle(centre, p0, p1, n);
  }
}

MeshData cylinder(Tessellation tess) {
  Builder b;
  lathe(b, 1, tess.segments, [](float t) { return glm::vec4(0.5f, t - 0.5f, 1, 0); });
  cap(b, 0.5f, 1, tess.segments);
  cap(b, -0.5f, -1, tess.segments);
  return b.m;
}

MeshData capsule(Tessellation tess) {
  Builder b;
  // Two half spheres 1 m across joined by a 1 m tube: the lower half of the profile sits 0.5 m
  // down, the upper 0.5 m up.
  const int rings = tess.rings, half = rings / 2;
  lathe(b, rings + 1, tess.segments, [rings, half](float t) {
    const int row = static_cast<int>(std::lround(t * (rings + 1)));
    const int r = row <= half ? row : row - 1;
    const float phi = kPi * (static_cast<float>(r) / rings - 0.5f);
    const float c = std::cos(phi), s = std::sin(phi);
    const float lift = row <= half ? -0.5f : 0.5f;
    return glm::vec4(0.5f * c, 0.5f * s + lift, c, s);
  });
  return b.m;
}

}  // namespace

MeshData makeMesh(engine::Primitive p, bool coarse) {
  const Tessellation tess = coarse ? kCoarse : kFull;
  switch (p) {
    case engine::Primitive::Box:
      return box();
    case engine::Primitive::Plane:
      return plane();
    case engine::Primitive::Quad:
      return quad();
    case engine::Primitive::Sphere:
      return sphere(tess);
    case engine::Primitive::Cylinder:
      return cylinder(tess);
    case engine::Primitive::Capsule:
      return capsule(tess);
    default:  // the kit's shapes are built from their parameters (MeshKit.h)
      break;
  }
  return box();
}

}  // namespace dh::frontend
