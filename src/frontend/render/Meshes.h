// The unit shapes the renderer draws, sized by their object's scale: a 1 m box, a 1 m square
// plane lying in x-z facing up, a 1 m square quad standing in x-y facing -z (towards a camera
// that looks along +z), a sphere 1 m across, a cylinder 1 m across and 1 m tall, and a capsule
// 1 m across and 2 m tall (caps included), all centred on the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dh::engine {
enum class Primitive;
}

namespace dh::frontend {

struct MeshData {
  std::vector<float> vertices;  // x y z nx ny nz, interleaved
  std::vector<uint32_t> indices;
  // Planes and quads have no back, so the renderer draws both their sides.
  bool twoSided = false;
  size_t vertexCount() const { return vertices.size() / 6; }
};

// Triangles wind counter-clockwise seen from the side their normal points to, reckoning with
// the coordinates as plain numbers (x × y = z); the renderer accounts for the world's
// left-handedness when it culls.
// `coarse` builds the round shapes with half the facets each way, for where they are small on
// screen; the flat ones are the same either way.
MeshData makeMesh(engine::Primitive primitive, bool coarse = false);

// A shape whose bounding sphere covers fewer pixels across (its radius) than this is drawn
// coarse: a facet there strays from the true curve by about a pixel at most.
inline constexpr float kCoarseBelowPixels = 40.0f;

}  // namespace dh::frontend
