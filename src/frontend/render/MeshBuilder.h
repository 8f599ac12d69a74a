// Putting triangles together: vertices with their normals, and triangles turned to face the
// way they are meant to. Shared by the unit shapes and the kit's builders.
#pragma once

#include <utility>

#include "core/Math.h"
#include "frontend/render/Meshes.h"

namespace dh::frontend {

struct MeshBuilder {
  MeshData m;
  uint32_t vertex(Vec3 p, Vec3 n) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<uint32_t>(m.vertexCount() - 1);
  }
  // A triangle turned, if need be, to wind counter-clockwise about `outward`.
  void triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    const Vec3 pa = at(a), pb = at(b), pc = at(c);
    if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  Vec3 at(uint32_t i) const {
    return {m.vertices[i * 6], m.vertices[i * 6 + 1], m.vertices[i * 6 + 2]};
  }
  Vec3 normal(uint32_t i) const {
    return {m.vertices[i * 6 + 3], m.vertices[i * 6 + 4], m.vertices[i * 6 + 5]};
  }

  // A flat face with corners `o`, `o+u`, `o+u+v`, `o+v`.
  void face(Vec3 o, Vec3 u, Vec3 v, Vec3 n) {
    const uint32_t a = vertex(o, n), b = vertex(o + u, n), c = vertex(o + u + v, n),
                   d = vertex(o + v, n);
    triangle(a, b, c, n);
    triangle(a, c, d, n);
  }
};

}  // namespace dh::frontend
