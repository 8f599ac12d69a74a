#include "core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dh {

Quat axisAngle(Vec3 axis, float degrees) {
  // The usual rotation matrices, read in our left-handed frame, already turn +z toward +x about
  // y (right) and toward -y about x (pitch down).
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat fromEuler(Vec3 d) {
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Vec3 toEuler(const Quat& q) {
  // Inverse of fromEuler (yaw, then pitch, then roll).
  Vec3 f = rotate(q, {0, 0, 1});
  Vec3 u = rotate(q, {0, 1, 0});
  float pitch = glm::degrees(std::asin(glm::clamp(-f.y, -1.0f, 1.0f)));
  float yaw = glm::degrees(std::atan2(f.x, f.z));
  Quat noRoll = axisAngle({0, 1, 0}, yaw) * axisAngle({1, 0, 0}, pitch);
  Vec3 u0 = rotate(noRoll, {0, 1, 0});
  Vec3 r0 = rotate(noRoll, {1, 0, 0});
  float roll = glm::degrees(std::atan2(-glm::dot(u, r0), glm::dot(u, u0)));
  return {pitch, yaw, roll};
}

Vec3 rotate(const Quat& q, Vec3 v) { return q * v; }

}  // namespace dh
