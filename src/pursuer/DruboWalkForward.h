// The first nightmare's Drubo: walks along the world's +z axis at `speed` metres per second of
// game time, whichever way he faces, through anything in his way. Nothing else.
//
// Scene keys: speed.
#pragma once

#include "core/Script.h"

namespace dh {

class DruboWalkForward final : public Script {
 public:
  float speed = 10.0f;

  void describe(Wiring& w) override { w.field("speed", speed); }
  void update() override;
};

}  // namespace dh
