// What the scene sounds like, worked out at the end of every frame from what it shows: the lines
// on screen and whose voice speaks each, the surface under every footsteps source, and the
// reverb where the listener stands. The engine only says it (and records each change in the
// trace); the front end finds the clips and plays them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"

namespace dh::engine {

class Game;
class World;
struct SoundAreaComponent;
struct SoundSourceComponent;
struct SpokenLineRole;

// A line on screen and its voice.
struct LineOnScreen {
  const SpokenLineRole* label = nullptr;
  std::weak_ptr<Lifetime> life;  // the label's object's
  std::string text;
  // A scene's voice source that speaks this line (`SoundSource.line`); null: the line's own
  // voice plays for it.
  SoundSourceComponent* source = nullptr;
  std::weak_ptr<Lifetime> sourceLife;
  unsigned serial = 0;  // a new one for every start, so the same line shown again restarts
  double since = 0.0;   // unscaled seconds of the game when it came on screen
};

class SoundScene {
 public:
  // Once a frame, after the scene loads of the frame's end.
  void update(Game& game);
  const std::vector<LineOnScreen>& lines() const { return lines_; }
  // The reverb where the listener (the active camera) stands; "" where no area names one.
  const std::string& reverb() const { return reverb_; }

 private:
  std::vector<LineOnScreen> lines_;
  std::string reverb_;
  unsigned serial_ = 0;
  // The floors' boxes as they stood when the scene's list was last rebuilt: floors stay put.
  struct Floor {
    Vec3 lo, hi;
    int surface;
  };
  std::vector<Floor> floors_;
  // The areas' boxes, likewise: areas stay where the scene put them.
  struct Area {
    Vec3 lo, hi;
    float volume;
    int surface, reverb;
    const SoundAreaComponent* component;
  };
  std::vector<Area> areas_;
  // The smallest active area holding `p` that names a `what` (its surface or its reverb).
  const SoundAreaComponent* smallest(Vec3 p, int Area::*what) const;
  std::unordered_map<int64_t, std::vector<uint32_t>> grid_;  // cell -> floors over it
  unsigned floorsOf_ = 0;
  // Each footsteps source: where its surface was last looked up, and where it stood last frame
  // (a paced source's speed).
  struct Stepper {
    const SoundSourceComponent* source;
    Vec3 lookedAt, lastAt;
    bool looked;
  };
  std::vector<Stepper> steppers_;
  // Where the listener's reverb was last looked up.
  const void* listener_ = nullptr;
  Vec3 listenerAt_{0, 0, 0};
  bool hasListener_ = false;
  uint64_t activitySeen_ = 0;
};

}  // namespace dh::engine
