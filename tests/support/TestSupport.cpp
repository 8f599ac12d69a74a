/*
 * Builds a headless game for script tests and drives it frame by frame. The building methods put
 * objects and components into the game's world, and register colliders and movers there as well.
 * Input methods change the game's input state, which the next frame() steps with. frames() and
 * seconds() both go through frame(), so keys queued by press() are released in one place.
 */
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneLibrary.h"
#include "game/registerScripts.h"

namespace dh::test {

using namespace dh::engine;

TestGame::TestGame() {
  registerScripts(registry_);
  GameServices services;
  auto ads = std::make_unique<OfflineAds>();
  // The raw pointer is taken before ownership moves into the game, so ads() is usable only while
  // game_ lives.
  ads_ = ads.get();
  services.ads = std::move(ads);
  game_ = std::make_unique<Game>(registry_, std::move(services));
}

TestGame::~TestGame() = default;

Object& TestGame::object(const std::string& name, Object* parent, Vec3 position) {
  Object& o = world().create(name, parent);
  o.setLocalPosition(position);
  return o;
}

// Returns the component already on the object, if there is one, so repeated calls share it.
// sound() and label() do the same.
AnimatorComponent& TestGame::animator(Object& o) {
  if (auto* a = o.component<AnimatorComponent>()) return *a;
  return *o.addComponent(std::make_unique<AnimatorComponent>());
}

SoundSourceComponent& TestGame::sound(Object& o) {
  if (auto* s = o.component<SoundSourceComponent>()) return *s;
  return *o.addComponent(std::make_unique<SoundSourceComponent>());
}

Text& TestGame::label(Object& o) {
  if (auto* t = o.component<Text>()) return *t;
  return *o.addComponent(std::make_unique<Text>());
}

ColliderComponent& TestGame::trigger(Object& o, Vec3 size) {
  auto c = std::make_unique<ColliderComponent>();
  c->size = size;
  c->isTrigger = true;
  auto* raw = o.addComponent(std::move(c));
  // Adding the component does not replace this step: the collider is registered with the world
  // separately, after its size and trigger flag are set.
  world().registerCollider(*raw);
  return *raw;
}

ColliderComponent& TestGame::solid(Object& o, Vec3 size, int layer) {
  o.setLayer(layer);
  auto c = std::make_unique<ColliderComponent>();
  c->size = size;
  auto* raw = o.addComponent(std::move(c));
  world().registerCollider(*raw);
  return *raw;
}

Object& TestGame::player(Vec3 position) {
  Object& p = object("Player", nullptr, position);
  p.setTag("Player");
  auto* m = p.addComponent(std::make_unique<CharacterMoverComponent>());
  world().registerMover(*m);
  return p;
}

// Call before load() when the scene comes from a file. The library gets the same script registry
// as the game.
void TestGame::useData(const std::string& dataDir) {
  game_->setSceneLibrary(std::make_shared<SceneLibrary>(registry_, dataDir));
}

void TestGame::load(const std::string& scene) { game_->loadSceneNow(scene); }

void TestGame::press(Key k) {
  game_->inputState().press(k);
  releaseAfterFrame_.push_back(k);
}

void TestGame::hold(Key k) {
  // A key already down is not pressed again, so calling this before each frame still makes one
  // press.
  if (!game_->inputState().down[static_cast<size_t>(k)]) game_->inputState().press(k);
}

void TestGame::release(Key k) { game_->inputState().release(k); }

void TestGame::axis(const std::string& name, float value) {
  game_->inputState().axes[name] = value;
}

void TestGame::frame(double dt) {
  game_->step(dt);
  // Releasing after the step lets the scripts see the key down for exactly one frame. A key that
  // is held and also pressed comes up here too.
  for (Key k : releaseAfterFrame_) game_->inputState().release(k);
  releaseAfterFrame_.clear();
}

void TestGame::frames(int n, double dt) {
  for (int i = 0; i < n; ++i) frame(dt);
}

void TestGame::seconds(double s, double dt) {
  // Rounds up to whole frames. The small subtraction absorbs division noise: a quotient of
  // 4.0000000001 gives 4 frames, not 5.
  int n = static_cast<int>(std::ceil(s / dt - 1e-9));
  frames(n, dt);
}

void TestGame::teleport(Object& o, Vec3 position) {
  o.setPosition(position);
  // The mover is synced after the position changes, so that it does not keep the old place.
  if (auto* m = o.component<CharacterMoverComponent>()) world().syncMover(*m);
}

int TestGame::count(const std::string& event, const std::string& key,
                    const std::string& value) const {
  int n = 0;
  for (auto& e : game_->trace().events()) {
    if (e.event != event) continue;
    // An empty key counts every event of the kind. Otherwise an event lacking the field is
    // skipped, even when the value sought is empty.
    if (!key.empty()) {
      const std::string* v = e.field(key);
      if (!v || *v != value) continue;
    }
    ++n;
  }
  return n;
}

}  // namespace dh::test
