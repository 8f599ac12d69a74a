// A figure's pose, worked out at draw time from what the renderer sees: the viewer's eye for
// his head and pupils, whether his line is on screen for his jaw, how far his object went since
// the last frame for his legs and arms, the clock for his breathing. Nothing is written back into
// the world: the story, its colliders and its timings never see a pose, and a headless game,
// which draws nothing, never makes one.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "core/Math.h"
#include "core/Ref.h"

namespace dh::engine {
class World;
class Object;
struct FigureRole;
}  // namespace dh::engine

namespace dh::frontend {

// ---- the pose's pieces, each a plain function ----

// The head's yaw and pitch in degrees (+yaw turns right, +pitch looks down) to face a point
// given in the head's rest frame (x right, y up, z ahead), as far as a thick neck allows; a
// point behind him is not followed round.
Vec2 headTurn(Vec3 target);

// How far a pupil moves in its eye (x right, y up, within `reach`) to look at a point given
// relative to the eye in the same frame.
Vec2 pupilShift(Vec3 target, float reach);

enum class Speech { Silent, Speaking, Shouting };
// A line on screen is spoken; one written in capitals is shouted.
Speech speechOf(std::string_view line, bool showing);

// How open the jaw is, 0..1: held at `gape` while he is silent; while he speaks it works open
// and shut with the syllables, wider when he shouts.
float jawOpening(Speech speech, float gape, double time);

// The legs' cycle: its phase (radians) advanced by the ground covered, and the speed it is
// swung for (metres a second, eased so a frame's jitter does not jerk the limbs).
struct Gait {
  float phase = 0.0f;
  float speed = 0.0f;
};
Gait stepGait(Gait gait, float distance, float seconds, float stride);
// How far the limbs swing either way at a speed, in degrees: a slow walk visibly, a run fully.
float legSwing(float speed);
float armSwing(float speed);
// The chest's breath, -1..1, one slow breath every few seconds.
float breath(double time);

// ---- a frame's poses ----

class FigurePoser {
 public:
  // Poses every active figure of the world for its active camera, at game time `time`.
  void update(const engine::World& world, double time);
  // The world matrix to draw `o` with: its pose when it belongs to a figure, else its own.
  glm::mat4 worldMatrix(const engine::Object& o) const;
  // A figure's own faint light on its meshes (0 for everything else).
  float glow(const engine::Object& o) const;
  bool posed(const engine::Object& o) const { return posed_.count(&o) != 0; }
  // A part of a figure the viewer stands too near to draw.
  bool hidden(const engine::Object& o) const;

 private:
  struct Memory {
    std::weak_ptr<Lifetime> life;
    Vec3 lastPosition{0, 0, 0};
    double lastTime = 0;
    Gait gait;
    Vec2 head{0, 0};
    bool started = false;  // posed before: the last position and time hold
    bool seen = false;     // posed this frame
  };
  struct Posed {
    glm::mat4 world{1.0f};
    float glow = 0.0f;
    bool hidden = false;
  };
  void pose(const engine::Object& root, const engine::FigureRole& figure, Memory& memory,
            const engine::World& world, Vec3 eye, double time);

  std::unordered_map<const engine::Object*, Memory> memory_;
  std::unordered_map<const engine::Object*, Posed> posed_;
};

}  // namespace dh::frontend
