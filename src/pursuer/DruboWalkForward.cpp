#include "pursuer/DruboWalkForward.h"

namespace dh {

// Scaled time: a paused game (time scale 0) holds him where he stands.
void DruboWalkForward::update() {
  SceneObject& self = object();
  Vec3 p = self.position();
  p.z += speed * deltaTime();
  self.setPosition(p);
}

}  // namespace dh
