#include "player/MouseLook.h"

#include <algorithm>

#include "core/Wired.h"

namespace dh {

void mouseLook::describe(Wiring& w) {
  w.field("mouseSensitivity", mouseSensitivity);
  w.field("playerBody", playerBody);
  w.field("xRotation", xRotation);
  w.optional("horiRotHelper", horiRotHelper);
}

void mouseLook::update() {
  // The settings' factor is 0 until a settings screen has started, so the view stays put.
  float scale = mouseSensitivity * deltaTime() * flags().IntensityValue.MouseSens;
  float yaw = input().axis("Mouse X") * scale;
  float pitch = input().axis("Mouse Y") * scale;

  // Pushing up lowers the angle, and a lower angle tilts the view up.
  xRotation = std::clamp(xRotation - pitch, -90.0f, 90.0f);
  object().setLocalRotation(axisAngle({1.0f, 0.0f, 0.0f}, xRotation));
  rotateLocal(playerBody, {0.0f, 1.0f, 0.0f}, yaw);
}

}  // namespace dh
