// Vector and rotation types shared by every layer. The world is y up, +x right, +z forward
// (left-handed); a positive rotation about x pitches the view down, about y turns it right.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

// Rotation of `degrees` about a unit axis in our left-handed convention: seen from the tip of
// the axis, a positive angle turns clockwise (so +y turns right, +x pitches down).
Quat axisAngle(Vec3 axis, float degrees);
// Euler angles in degrees as scene files give them, applied y (yaw), then x (pitch), then z.
Quat fromEuler(Vec3 degrees);
Vec3 toEuler(const Quat& q);
Vec3 rotate(const Quat& q, Vec3 v);

}  // namespace dh
