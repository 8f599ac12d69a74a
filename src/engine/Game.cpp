#include "engine/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Printable.h"
#include "engine/Url.h"
#include "engine/ads/OfflineAds.h"
#include "engine/prefs/Checkpoint.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneLibrary.h"

namespace dh::engine {

Game::Game(const ScriptRegistry& registry, GameServices services)
    : registry_(registry), services_(std::move(services)) {
  if (!services_.preferences) services_.preferences = std::make_unique<MemoryPreferences>();
  if (!services_.ads) services_.ads = std::make_unique<OfflineAds>();
  world_ = std::make_unique<World>(*this);
  checkpoints_ = std::make_unique<CheckpointStore>(
      services_.checkpointFile, flags_,
      [this](const std::string& name) { return library_ && library_->isCheckpointScene(name); },
      [this](const std::string& name) { loadScene(name); });
  adDisplay_ = dynamic_cast<const AdDisplay*>(services_.ads.get());
  if (auto* offline = dynamic_cast<OfflineAds*>(services_.ads.get())) {
    offline->setListener([this](const OfflineAds::Call& c) {
      std::vector<std::pair<std::string, std::string>> f{{"call", c.call}};
      if (!c.value.empty()) f.emplace_back("value", c.value);
      trace_.record(clock_.frame, clock_.time, "ad", std::move(f));
    });
  }
}

Game::~Game() {
  // Scripts first: their destructors must not find the world half gone.
  world_.reset();
}

void Game::setSceneLibrary(std::shared_ptr<SceneLibrary> library) { library_ = std::move(library); }

// ---- input ----

bool Game::FrameInput::held(Key key) const {
  const auto k = static_cast<size_t>(key);
  return state.down[k] || latched[k];
}
bool Game::FrameInput::pressed(Key key) const { return pressedNow[static_cast<size_t>(key)]; }
bool Game::FrameInput::anyHeld() const {
  return state.otherKeyDown ||
         std::any_of(state.down.begin(), state.down.end(), [](bool d) { return d; });
}

namespace {
// The axes the game reads every frame, by their place in FrameInput::sticks.
constexpr std::string_view kNamedAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
}  // namespace

float Game::FrameInput::axis(std::string_view name) const {
  auto keyAxis = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
    float v = 0;
    if (held(pos1) || held(pos2)) v += 1;
    if (held(neg1) || held(neg2)) v -= 1;
    return v;
  };
  if (name == kNamedAxes[0])
    return std::clamp(sticks[0] + keyAxis(Key::A, Key::Left, Key::D, Key::Right), -1.0f, 1.0f);
  if (name == kNamedAxes[1])
    return std::clamp(sticks[1] + keyAxis(Key::S, Key::Down, Key::W, Key::Up), -1.0f, 1.0f);
  if (name == kNamedAxes[2]) return sticks[2] + mouseX;
  if (name == kNamedAxes[3]) return sticks[3] + mouseY;
  auto it = state.axes.find(name);
  return it != state.axes.end() ? it->second : 0.0f;
}

void Game::FrameInput::beginFrame(float unscaledDelta) {
  for (size_t k = 0; k < pressedNow.size(); ++k) {
    pressedNow[k] = state.pressCount[k] > 0;
    state.pressCount[k] = 0;
  }
  // The mouse is a rate: this frame's motion over this frame's real duration, so the look
  // control's product with delta time turns by how far the mouse moved.
  if (unscaledDelta > 0) {
    mouseX = state.mouseDx / unscaledDelta / kMousePixelsPerSecond;
    mouseY = -state.mouseDy / unscaledDelta / kMousePixelsPerSecond;
  } else {
    mouseX = mouseY = 0;
  }
  state.mouseDx = state.mouseDy = 0;
  // The stick values of the named axes, looked up once a frame rather than at every question.
  for (size_t i = 0; i < sticks.size(); ++i) {
    auto it = state.axes.find(kNamedAxes[i]);
    sticks[i] = it != state.axes.end() ? it->second : 0.0f;
  }
}

// ---- the frame ----

void Game::step(double realSeconds) {
  // 1. Clock.
  clock_.unscaledDeltaTime = static_cast<float>(realSeconds);
  clock_.deltaTime = std::min(static_cast<float>(realSeconds), kMaxDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.unscaledTime += realSeconds;
  ++clock_.frame;
  // 2. Input.
  input_.beginFrame(clock_.unscaledDeltaTime);
  holdPressedKeys();
  // 3-7.
  runStart();
  runPhysics();
  runUpdate();
  // Agents move after the scripts, so a destination set in update steers this frame.
  world_->navigation().step(clock_.deltaTime);
  runAnimators();
  // A door's leaf the animators have swung into the player shoves him aside.
  world_->pushMovers();
  scheduler_.runDue(clock_.time);
  endOfFrame();
}

void Game::holdPressedKeys() {
  auto& latched = input_.latched;
  auto& latchedAt = input_.latchedAt;
  if (!input_.state.pressInsteadOfHold) {
    latched.fill(false);
    return;
  }
  const Object* player = nullptr;
  for (const Object* o : world_->allObjects())
    if (o->tag() == "Player" && o->activeInHierarchy()) player = o;
  // The places in the scene that want a key held now: a volume he stands in, a hint on screen.
  auto here = [&](const Object& o) {
    const auto* volume = o.component<ColliderComponent>();
    if (!volume || !volume->isTrigger) return true;
    return player && volume->contains(o, player->position(), kPlayerReach);
  };
  const Key keys[] = {Key::E, Key::Space};
  for (int held = 0; held < 2; ++held) {
    const auto k = static_cast<size_t>(keys[held]);
    const Object* place = nullptr;
    bool stillThere = false;
    for (const Object* o : world_->allObjects()) {
      const auto* role = o->component<HeldActionRole>();
      if (!role || role->key != held || !o->activeInHierarchy() || !here(*o)) continue;
      if (!place) place = o;
      stillThere = stillThere || o == latchedAt[k];
    }
    if (latched[k] && (!stillThere || input_.pressedNow[k])) {
      // The press that lets go is not a press of its own.
      if (stillThere) input_.pressedNow[k] = false;
      latched[k] = false;
    } else if (!latched[k] && place && input_.pressedNow[k]) {
      latched[k] = true;
      latchedAt[k] = place;
    }
  }
}

void Game::attachScript(Object& object, ScriptSlot& slot) {
  (void)object;
  if (slot.loaded) return;
  slot.loaded = true;
  slot.script->onLoad();
}

void Game::runStart() {
  // A copy (into a buffer kept from frame to frame): start() may create or activate objects.
  const auto& order = world_->scriptOrder();
  orderCopy_.assign(order.begin(), order.end());
  for (auto& e : orderCopy_) {
    if (e.slot->started || !e.object->activeInHierarchy()) continue;
    if (!e.slot->loaded) attachScript(*e.object, *e.slot);
    e.slot->started = true;
    e.slot->script->start();
  }
}

void Game::dropContacts(int id) {
  auto end = std::remove_if(contacts_.begin(), contacts_.end(), [&](const std::pair<int, int>& p) {
    return p.first == id || p.second == id;
  });
  if (end != contacts_.end()) ++contactsDropped_;
  contacts_.erase(end, contacts_.end());
}

void Game::runPhysics() {
  world_->syncPhysicsTransforms();
  world_->physics().overlaps(now_);  // sorted

  enum class Kind { Enter, Stay, Exit };
  auto deliver = [&](int from, int to, Kind kind) {
    const unsigned hook = kind == Kind::Enter  ? kTriggerEnter
                          : kind == Kind::Stay ? kTriggerStay
                                               : kTriggerExit;
    // Most pairs are a wall touching a volume: nothing on the wall listens, and the volume
    // hears only of the player coming and going.
    Object* listener = world_->physicsListener(from, hook);
    if (!listener) return;
    Object& obj = *listener;
    Collider* other = world_->physicsCollider(to);
    if (!other) return;
    // By index: hooks may not add scripts, but they may end the object's activity.
    auto& scripts = obj.scripts();
    for (size_t i = 0; i < scripts.size(); ++i) {
      if (!obj.activeInHierarchy()) return;
      if (!scripts[i].started || !(scripts[i].triggerHooks & hook)) continue;
      Script* s = scripts[i].script.get();
      switch (kind) {
        case Kind::Enter:
          s->onTriggerEnter(*other);
          break;
        case Kind::Stay:
          s->onTriggerStay(*other);
          break;
        case Kind::Exit:
          s->onTriggerExit(*other);
          break;
      }
    }
  };
  auto both = [&](const std::pair<int, int>& p, Kind kind) {
    deliver(p.second, p.first, kind);  // the trigger's scripts hear of the solid
    deliver(p.first, p.second, kind);  // and the solid's of the trigger
  };
  // Both lists are sorted: one walk over the two finds what began and what ended, and a frame
  // whose contacts are those of the last has neither. Hooks may end contacts (an object
  // switched off) but never start one, so a pair dropped by an earlier hook this frame is looked
  // for only once something was dropped.
  previous_.swap(contacts_);
  contacts_.assign(now_.begin(), now_.end());
  contactsDropped_ = 0;
  const bool same = now_ == previous_;
  if (!same) {
    for (size_t i = 0, j = 0; i < now_.size(); ++i) {
      while (j < previous_.size() && previous_[j] < now_[i]) ++j;
      if (j == previous_.size() || previous_[j] != now_[i]) both(now_[i], Kind::Enter);
    }
  }
  // The pairs a stay reaches, kept while the contacts and the listeners stay as they were.
  if (!same || staying_.listeners != world_->listenersVersion()) {
    staying_.pairs.clear();
    for (auto& p : now_)
      if (world_->physicsListener(p.second, kTriggerStay) ||
          world_->physicsListener(p.first, kTriggerStay))
        staying_.pairs.push_back(p);
    staying_.listeners = world_->listenersVersion();
  }
  for (auto& p : staying_.pairs)
    if (contactsDropped_ == 0 || std::binary_search(contacts_.begin(), contacts_.end(), p))
      both(p, Kind::Stay);
  if (!same) {
    for (size_t i = 0, j = 0; i < previous_.size(); ++i) {
      while (j < now_.size() && now_[j] < previous_[i]) ++j;
      if (j == now_.size() || now_[j] != previous_[i]) both(previous_[i], Kind::Exit);
    }
  }
}

void Game::runUpdate() {
  const auto& order = world_->scriptOrder();
  orderCopy_.assign(order.begin(), order.end());
  for (auto& e : orderCopy_)
    if (e.slot->started && e.object->activeInHierarchy()) e.slot->script->update();
}

void Game::runAnimators() {
  // A copy: an animation event may change the scene.
  const auto& animators = world_->animators();
  animatorCopy_.assign(animators.begin(), animators.end());
  for (AnimatorComponent* a : animatorCopy_)
    if (a->owner().activeInHierarchy())
      a->advance(a->unscaledTime ? clock_.unscaledDeltaTime : clock_.deltaTime, presentation_);
}

void Game::endOfFrame() {
  world_->flushDestroyed();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    // A scene that cannot be built is reported and the current one goes on: tearing it down
    // first would leave the player in nothing.
    try {
      replaceScene(name, library_ ? library_->prepare(name) : nullptr);
    } catch (const SceneError& e) {
      loadError_ = e.what();
      std::fprintf(stderr, "error: cannot load scene \"%s\": %s\n", printableText(name).c_str(),
                   e.what());
      trace_.record(clock_.frame, clock_.time, "error", {{"text", loadError_}});
    }
  }
  // After the load: a line of the old scene falls silent with it, and the new scene's areas
  // hold from its first frame.
  soundScene_.update(*this);
}

void Game::replaceScene(const std::string& name, std::shared_ptr<PreparedScene> scene) {
  world_->destroyAllButPersistent();
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [&](const std::pair<int, int>& p) {
                                   return !world_->physicsOwner(p.first) ||
                                          !world_->physicsOwner(p.second);
                                 }),
                  contacts_.end());
  ++contactsDropped_;
  sceneName_ = name;
  std::vector<Object*> made;
  if (library_ && scene) made = library_->build(*scene, *world_);
  trace_.record(clock_.frame, clock_.time, "scene", {{"name", name}});
  // A night begins: the flags as they come into it are what a later run continues from (its
  // scripts reset on start what it needs fresh, as they would on the way through the story).
  if (scene && world_->settings().checkpoint) {
    checkpoints_->save(name);
    trace_.record(clock_.frame, clock_.time, "checkpoint", {{"scene", name}});
  }
  // The dawn: the story is over, and the menu offers only a new game.
  if (scene && world_->settings().endsStory) {
    checkpoints_->clear();
    trace_.record(clock_.frame, clock_.time, "checkpoint", {{"scene", ""}});
  }
  // onLoad for everything active; inactive objects get theirs when first activated.
  auto order = world_->scriptOrder();
  for (auto& e : order)
    if (e.object->activeInHierarchy()) attachScript(*e.object, *e.slot);
  // Then the components wake (sounds that play on load): after onLoad, so a copy that a script
  // has just destroyed (the second music object) never makes a sound.
  for (Object* o : made)
    for (auto& c : o->components()) c->onSceneReady();
}

void Game::loadSceneNow(const std::string& name) {
  // Prepared (and so checked) before anything of the current scene is torn down.
  replaceScene(name, library_ ? library_->prepare(name) : nullptr);
}

// ---- Host ----

void Game::loadScene(std::string_view name) {
  pendingScene_ = std::string(name);
  trace_.record(clock_.frame, clock_.time, "load-request", {{"name", pendingScene_}});
}

void Game::quit() {
  quit_ = true;
  trace_.record(clock_.frame, clock_.time, "quit");
}

void Game::log(std::string_view text) {
  trace_.record(clock_.frame, clock_.time, "log", {{"text", std::string(text)}});
}

void Game::openUrl(std::string_view url) {
  // A web address opens as it is; a page of the game's own is named inside the data folder.
  std::string u(url);
  const std::string address = addressToOpen(u, library_ ? library_->dataDir() : std::string());
  const bool allowed = !address.empty();
  // No browser could be started: the trace says so, and the window tells the player where the
  // page is, rather than nothing happening at all.
  const bool opened = allowed && (!services_.urlOpener || services_.urlOpener(address));
  if (allowed && !opened) {
    unopened_ = address;
    unopenedAt_ = clock_.unscaledTime;
  }
  if (allowed && address != u)
    trace_.record(clock_.frame, clock_.time, "url",
                  {{"url", u}, {"opened", opened ? "true" : "false"}, {"address", address}});
  else
    trace_.record(clock_.frame, clock_.time, "url",
                  {{"url", u}, {"opened", opened ? "true" : "false"}});
}

Progress& Game::progress() { return *checkpoints_; }

int Game::countWithTag(std::string_view tag) const {
  int n = 0;
  for (Object* o : world_->allObjects())
    if (o->activeInHierarchy() && o->tag() == tag) ++n;
  return n;
}

void Game::destroyWithTag(std::string_view tag) {
  for (Object* o : world_->allObjects())
    if (o->tag() == tag) o->destroy();
}

bool Game::checkSphere(Vec3 centre, float radius, LayerMask mask) const {
  return world_->physics().checkSphere(centre, radius, mask.bits);
}

void Game::schedule(Script& script, Operation op, double delay) {
  scheduler_.request(script, op, clock_.time + std::max(0.0, delay));
}

void Game::forgetScripts(const std::vector<Script*>& scripts) { scheduler_.forget(scripts); }

}  // namespace dh::engine
