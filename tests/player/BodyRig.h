// A player body on a small stage: the body with its camera, light, footsteps and entrance sound
// wired, optionally standing on a floor that the ground probe sees.
#pragma once

#include <gtest/gtest.h>

#include "support/PlayerRig.h"

namespace dh::test {

inline constexpr int kFloorLayer = 3;

template <class Body>
struct BodyRig {
  TestGame t;
  engine::Object& player;
  engine::AnimatorComponent& cam;
  engine::AnimatorComponent& light;
  engine::SoundSourceComponent& steps;
  engine::SoundSourceComponent& door;
  engine::Object& feet;
  Body& body;

  explicit BodyRig(Vec3 at = {0, 1, 0})
      : player(t.player(at)),
        cam(t.animator(t.object("Camera", &player, {0, 0.7f, 0}))),
        light(t.animator(t.object("Light", &player))),
        steps(t.sound(t.object("Steps", &player))),
        door(t.sound(t.object("Door"))),
        feet(t.object("Feet", &player, {0, -0.9f, 0})),
        body(t.script<Body>(player, "Body")) {
    body.camAnimator = wire<Animator>(cam);
    body.JumpScareLight = wire<Animator>(light);
    body.Walking = wire<SoundSource>(steps);
    body.OpenTheMainDoorSound = wire<SoundSource>(door);
    body.controller =
        wire<CharacterMover>(*player.template component<engine::CharacterMoverComponent>());
    body.groundCheck = wire(feet);
    body.groundMask.bits = 1u << kFloorLayer;
  }

  // A wide floor whose top is at y = 0, on `layer`.
  engine::Object& floor(int layer = kFloorLayer) {
    engine::Object& f = t.object("Floor", nullptr, {0, -0.5f, 0});
    t.solid(f, {40, 1, 40}, layer);
    return f;
  }

  Vec3 position() const { return player.position(); }
};

}  // namespace dh::test
