// A headless game for script tests: build a small scene in code (or load a scene file), drive
// input, step frames at a fixed rate, read flags, components and the trace.
#pragma once

#include <memory>
#include <string>

#include "core/ScriptRegistry.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/ads/OfflineAds.h"

namespace dh::test {

class TestGame {
 public:
  TestGame();
  ~TestGame();

  engine::Game& game() { return *game_; }
  const engine::Game& game() const { return *game_; }
  engine::World& world() { return game_->world(); }
  Flags& flags() { return game_->flags(); }
  engine::OfflineAds& ads() { return *ads_; }

  // ---- building a scene in code ----
  engine::Object& object(const std::string& name, engine::Object* parent = nullptr,
                         Vec3 position = {0, 0, 0});
  template <class S>
  S& script(engine::Object& o, const std::string& className) {
    auto* s = static_cast<S*>(o.addScript(className, std::make_unique<S>()));
    return *s;
  }
  engine::AnimatorComponent& animator(engine::Object& o);
  engine::SoundSourceComponent& sound(engine::Object& o);
  engine::Text& label(engine::Object& o);
  // A box trigger volume of `size` on `o`.
  engine::ColliderComponent& trigger(engine::Object& o, Vec3 size = {2, 2, 2});
  // A solid box (floor, wall).
  engine::ColliderComponent& solid(engine::Object& o, Vec3 size, int layer = 0);
  // An object tagged "Player" with a mover capsule at `position`.
  engine::Object& player(Vec3 position = {0, 1, 0});

  // ---- scene files ----
  void useData(const std::string& dataDir);  // a data folder with scenes/ and prefabs/
  void load(const std::string& scene);       // loads at once, no frame runs

  // ---- input (applies to the next frame) ----
  void press(Key k);  // down for the next frame and up after it
  void hold(Key k);   // down until release
  void release(Key k);
  void axis(const std::string& name, float value);

  // ---- time ----
  static constexpr double kFrame = 1.0 / 60.0;
  void frame(double dt = kFrame);
  void frames(int n, double dt = kFrame);
  void seconds(double s, double dt = kFrame);  // whole frames until at least s have passed

  // Moves an object (and its mover, if any) to a world position, e.g. into a trigger volume.
  void teleport(engine::Object& o, Vec3 position);

  // Count of trace events of one kind with a field equal to a value ("log","text","intracted").
  int count(const std::string& event, const std::string& key = "",
            const std::string& value = "") const;

 private:
  ScriptRegistry registry_;
  engine::OfflineAds* ads_ = nullptr;
  std::unique_ptr<engine::Game> game_;
  std::vector<Key> releaseAfterFrame_;
};

}  // namespace dh::test
