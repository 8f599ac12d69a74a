#include "engine/nav/SceneNavigation.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/Builtins.h"
#include "engine/World.h"

namespace dh::engine {

namespace {

// A door stands closed while its collider is within this of where it stood at load.
constexpr float kDoorShift = 0.05f;
constexpr float kDoorTurnCos = 0.9990f;  // cos of half of about 5 degrees
// An object further than this from where its agent put it was moved by hand (a teleport).
constexpr float kMovedByHand = 0.01f;
// Slower than this the agent keeps the way it faces.
constexpr float kTurnSpeed = 0.05f;

// Whether `o` or an object above it is one of `carriers` (a scene has a handful).
bool carriedBy(const Object& o, const std::vector<const Object*>& carriers) {
  if (carriers.empty()) return false;
  for (const Object* p = &o; p; p = p->parentObject())
    if (std::find(carriers.begin(), carriers.end(), p) != carriers.end()) return true;
  return false;
}

// The collider's shape as a world box (spheres and capsules by their bounds).
NavBox boxOf(const ColliderComponent& c) {
  const Object& o = c.owner();
  Vec3 s = glm::abs(o.worldScale());
  NavBox b;
  b.centre = Vec3(o.worldMatrix() * Vec4(c.center, 1.0f));
  b.rotation = o.worldRotation();
  float lateral = std::max(s.x, s.z);
  switch (c.shape) {
    case ShapeKind::Box:
      b.halfExtents = c.size * s * 0.5f;
      break;
    case ShapeKind::Sphere:
      b.halfExtents = Vec3(c.radius * std::max(lateral, s.y));
      break;
    case ShapeKind::Capsule:
      b.halfExtents = {c.radius * lateral, c.height * s.y * 0.5f, c.radius * lateral};
      break;
  }
  return b;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Scene data within what the crowd can take: a negative radius or a NaN speed would poison it.
float bounded(float v, float lo, float hi, float otherwise) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : otherwise;
}

NavAgentParams paramsOf(const NavAgentComponent& a) {
  return {bounded(a.radius, 0.05f, 5.0f, 0.5f), bounded(a.height, 0.1f, 10.0f, 2.0f),
          bounded(a.speed, 0.0f, 100.0f, 0.0f), bounded(a.acceleration, 0.0f, 1000.0f, 0.0f)};
}

}  // namespace

SceneNavigation::SceneNavigation(World& world) : world_(world), nav_(makeRecastNavigation()) {}

SceneNavigation::~SceneNavigation() = default;

void SceneNavigation::build() {
  prepare();
  buildPending();
}

void SceneNavigation::prepare() {
  NavInput in;
  doors_.clear();
  agents_.clear();
  const std::vector<Object*> objects = world_.allObjects();
  // The objects that carry an agent or an animator, found once for every collider below them.
  std::vector<const Object*> withAgent, withAnimator;
  std::vector<std::pair<Object*, ColliderComponent*>> colliders;
  for (Object* o : objects) {
    bool agent = false, animator = false;
    for (auto& c : o->components()) {
      // The three are final: their exact type tells them, quicker than a cast would.
      const Component& component = *c;
      const std::type_info& type = typeid(component);
      if (type == typeid(NavAgentComponent)) {
        addAgent(static_cast<NavAgentComponent&>(*c));
        agent = true;
      } else if (type == typeid(ColliderComponent)) {
        colliders.emplace_back(o, static_cast<ColliderComponent*>(c.get()));
      } else if (type == typeid(AnimatorComponent)) {
        animator = true;
      }
    }
    if (agent) withAgent.push_back(o);
    if (animator) withAnimator.push_back(o);
  }
  for (auto [o, col] : colliders) {
    if (col->isTrigger || carriedBy(*o, withAgent)) continue;
    NavBox box = boxOf(*col);
    if (col->walkable && col->shape == ShapeKind::Box) {
      if (o->activeInHierarchy()) in.walkable.push_back(box);
    } else if (carriedBy(*o, withAnimator) || !o->activeInHierarchy()) {
      in.doors.push_back(box);
      doors_.push_back({col, o->life(), box.centre, box.rotation, 0, false, true});
    } else {
      in.obstacles.push_back(box);
    }
  }
  pending_ = std::move(in);
  settings_ = world_.settings().navigation;
  built_ = false;
  if (!agents_.empty()) buildPending();
}

void SceneNavigation::buildPending() {
  if (built_) return;
  built_ = true;
  nav_->build(pending_, settings_);
  pending_ = {};
  updateDoors();
}

void SceneNavigation::addAgent(NavAgentComponent& agent) {
  agents_.push_back({&agent, agent.owner().life()});
}

void SceneNavigation::updateDoors() {
  for (size_t i = 0; i < doors_.size(); ++i) {
    Door& d = doors_[i];
    bool gone = d.life.expired();
    bool active = !gone && d.collider->owner().activeInHierarchy();
    // Most doors stand still most of the time.
    if (!gone && active == d.active && !d.collider->owner().movedSince(d.seen)) continue;
    d.active = active;
    d.seen = Object::transformClock();
    bool closed = false;
    if (active) {
      NavBox now = boxOf(*d.collider);
      closed = glm::distance(now.centre, d.position) < kDoorShift &&
               std::abs(glm::dot(now.rotation, d.rotation)) > kDoorTurnCos;
    }
    if (closed == d.closed) continue;
    d.closed = closed;
    ++doorChanges_;
    nav_->setDoorClosed(static_cast<int>(i), closed);
  }
}

void SceneNavigation::step(float dt) {
  if (!built_ && agents_.empty()) return;
  buildPending();
  updateDoors();
  if (agents_.empty()) return;
  for (auto& a : agents_)
    if (a.life.expired() && a.id >= 0) nav_->removeAgent(a.id);
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                               [](const Agent& a) { return a.life.expired(); }),
                agents_.end());
  for (auto& a : agents_) {
    Object& o = a.component->owner();
    if (!o.activeInHierarchy()) {
      if (a.id >= 0) nav_->removeAgent(a.id);
      a.id = -1;
      continue;
    }
    Vec3 here = o.position();
    if (!finite(here)) continue;
    if (a.id >= 0 && glm::distance(here, a.placed) > kMovedByHand) {
      nav_->removeAgent(a.id);
      a.id = -1;
    }
    if (a.id < 0) {
      a.id = nav_->addAgent(here, paramsOf(*a.component));
      a.hasRequest = a.stopped = false;
      if (a.id < 0) continue;  // off the mesh: it stands where it is
    }
    steer(a);
  }
  nav_->step(dt);
  for (auto& a : agents_)
    if (a.id >= 0) place(a, dt);
}

void SceneNavigation::steer(Agent& a) {
  NavAgentComponent& c = *a.component;
  if (!c.hasDestination || !finite(c.destination)) return;
  // A destination off the mesh is ignored: the agent keeps the way it had.
  auto goal = nav_->nearestPoint(c.destination);
  if (!goal) return;
  // The crowd would walk right up to the goal; a stopping distance is ours to keep.
  if (c.stoppingDistance > 0 &&
      glm::distance(nav_->agentPosition(a.id), *goal) <= c.stoppingDistance) {
    if (!a.stopped) nav_->stopAgent(a.id);
    a.stopped = true;
    return;
  }
  if (a.stopped || !a.hasRequest || c.destination != a.requested || a.doorsSeen != doorChanges_) {
    if (nav_->setTarget(a.id, c.destination)) {
      a.requested = c.destination;
      a.doorsSeen = doorChanges_;
      a.hasRequest = true;
      a.stopped = false;
    }
  }
}

void SceneNavigation::place(Agent& a, float dt) {
  Object& o = a.component->owner();
  Vec3 p = nav_->agentPosition(a.id);
  if (p != o.position()) o.setPosition(p);
  a.placed = o.position();
  // Face where it moves, turning no faster than the agent's angular speed.
  Vec3 v = nav_->agentVelocity(a.id);
  if (std::hypot(v.x, v.z) < kTurnSpeed || dt <= 0) return;
  Vec3 f = rotate(o.worldRotation(), {0, 0, 1});
  float yaw = glm::degrees(std::atan2(f.x, f.z));
  float want = glm::degrees(std::atan2(v.x, v.z));
  float turn = std::remainder(want - yaw, 360.0f);
  float most = a.component->angularSpeed * dt;
  yaw += std::clamp(turn, -most, most);
  Quat q = fromEuler({0, yaw, 0});
  if (Object* parent = o.parentObject()) q = glm::inverse(parent->worldRotation()) * q;
  o.setLocalRotation(q);
}

}  // namespace dh::engine
