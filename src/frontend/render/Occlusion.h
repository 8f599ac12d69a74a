// What the still walls hide. A small depth picture of the view is drawn on the processor from
// the solid boxes the bake holds (walls, floors, the desk), and a mesh whose bounding sphere
// lies wholly behind it there is left out of the frame: the rooms beyond a wall cost no draw.
// A software rasteriser pays for every draw and every vertex whether a pixel shows or not.
//
// Both sides are kept on the safe side: a wall's pixel counts only where its face covers the
// whole pixel, and at the farthest depth the face has over it; a mesh is hidden only if every
// pixel its sphere's outline could touch, and one more all round, is covered nearer than the
// sphere's nearest point. So a mesh seen through a doorway or past a wall's end stays.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "core/Math.h"

namespace dh::frontend {

class OcclusionBuffer {
 public:
  static constexpr int kWidth = 128, kHeight = 72;

  // The view's projection times its view matrix, and where the eye stands.
  OcclusionBuffer(const glm::mat4& viewProjection, Vec3 eye);

  // A solid unit box (-0.5..0.5 each way) placed by `model`: its faces turned to the eye hide
  // what is behind them. From inside a box no face is turned to the eye and it hides nothing.
  void addBox(const glm::mat4& model);

  // Whether a sphere is wholly hidden behind what was added. False for one the eye stands in
  // or that reaches behind the eye.
  bool hides(Vec3 center, float radius) const;

  bool empty() const { return !any_; }

 private:
  void fillPolygon(const glm::vec4* clip, int count);

  glm::mat4 viewProjection_;
  Vec3 eye_;
  Vec3 depthAxis_;  // how clip w grows along the world's axes (the view's forward)
  float depthAt0_;  // clip w at the world's origin
  bool any_ = false;
  // 1/w (clip w: the distance along the view) of the nearest face covering each pixel, 0 for
  // none; where faces cover a pixel only in part, the least of theirs and which of its 4x4
  // points they cover.
  std::vector<float> depth_;
  std::vector<float> partFar_;
  std::vector<uint16_t> partMask_;
};

}  // namespace dh::frontend
