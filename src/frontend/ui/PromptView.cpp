/*
 * Works out the interaction prompt for the current moment and fills key names into texts.
 * `promptCaption` takes the active objects whose trigger volume holds the player and picks the one
 * whose target lies closest to the camera's heading. `boundKey` and `withBoundKeys` replace marks
 * in braces by the key or button of the device in use, and `withHoldWord` does so for the hold
 * wording. Nothing is kept between calls, so new bindings or flags show at the next one.
 */
#include "frontend/ui/PromptView.h"

#include <algorithm>
#include <cmath>

#include "core/Flags.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

// How far outside a volume's box the player's centre may stand and still be in it: the
// capsule's radius, since a trigger fires when the capsule touches the box.
constexpr float kReach = 0.4f;

const Object* findPlayer(const World& world) {
  for (const Object* o : world.allObjects())
    if (o->tag() == "Player" && o->activeInHierarchy()) return o;
  return nullptr;
}

// Whether `p` lies in the object's trigger box, grown by the capsule's radius.
bool inside(const Object& o, const ColliderComponent& c, Vec3 p) {
  const glm::mat4 m = o.worldMatrix();
  // Tested in the object's own space, where a rotated box is aligned with the axes.
  const Vec3 local = Vec3(glm::inverse(m) * glm::vec4(p, 1.0f)) - c.center;
  const Vec3 scale{glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
  Vec3 half = c.size * 0.5f;
  // Other shapes are tested as an upright box around radius and height, so their corners count as
  // inside.
  if (c.shape != ShapeKind::Box) half = Vec3(c.radius, c.height * 0.5f, c.radius);
  // `kReach` is a world length, so it is divided by the scale: at scale 2 it becomes 0.2 local
  // units. The floor keeps a flattened axis from dividing by zero.
  for (int i = 0; i < 3; ++i)
    if (std::abs(local[i]) > half[i] + kReach / std::max(scale[i], 1e-4f)) return false;
  return true;
}

bool flagSet(const World& world, const std::string& name) {
  if (name.empty()) return false;
  auto list = listFlags(world.game().flags());
  const FlagRef* f = findFlag(list, name);
  // An unknown flag, or one that isn't a bool, counts as not set.
  if (!f) return false;
  if (auto* b = std::get_if<bool*>(&f->value)) return **b;
  return false;
}

}  // namespace

InteractLabels interactLabels(const Bindings& bindings) {
  InteractLabels out;
  out.keyboard = keyName(bindings.key(Action::Interact));
  out.gamepad = buttonName(bindings.button(Action::Interact));
  return out;
}

std::string boundKey(const std::string& action, const Bindings& bindings, InputDevice device) {
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    if (action != actionId(a)) continue;
    if (device == InputDevice::Gamepad) return std::string(buttonName(bindings.button(a)));
    // The touch screen's buttons say what they do.
    if (device == InputDevice::Touch && a == Action::Next) return "Next";
    return std::string(keyName(bindings.key(a)));
  }
  // Empty tells `withBoundKeys` that no action has this id.
  return {};
}

std::string withBoundKeys(const std::string& text, const Bindings& bindings, InputDevice device) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    const size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    const std::string key = boundKey(text.substr(open + 1, close - open - 1), bindings, device);
    out += text.substr(at, open - at);
    // An unknown mark is copied with its braces, so another pass can still replace it.
    out += key.empty() ? text.substr(open, close - open + 1) : key;
    at = close + 1;
  }
  // Also carries over an opening brace that is never closed, with everything after it.
  return out + text.substr(std::min(at, text.size()));
}

std::string withHoldWord(const std::string& text, bool pressInsteadOfHold) {
  std::string out = text;
  // The inserted words hold no mark, so searching on from the same place comes to an end.
  for (const auto& [mark, word] : {std::pair{"{hold}", pressInsteadOfHold ? "press" : "hold"},
                                   std::pair{"{Hold}", pressInsteadOfHold ? "Press" : "Hold"}})
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
      out.replace(at, std::string_view(mark).size(), word);
  return out;
}

PromptCaption promptCaption(const World& world, InputDevice device, const InteractLabels& labels) {
  PromptCaption out;
  out.device = device;
  const Object* player = findPlayer(world);
  const Camera* cam = world.activeCamera();
  if (!player || !cam) return out;
  const Object& eye = cam->owner();
  const Vec3 from = eye.position();
  Vec3 look = rotate(eye.worldRotation(), Vec3(0, 0, 1));
  // Only the heading counts, so a target above or below eye level is not penalised. Looking
  // straight up or down leaves no heading and shows no prompt.
  look.y = 0;
  if (glm::length(look) < 1e-4f) return out;
  look = glm::normalize(look);

  const InteractionRole* best = nullptr;
  float bestAngle = 1e9f;
  for (const Object* o : world.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    const auto* role = o->component<InteractionRole>();
    const auto* volume = o->component<ColliderComponent>();
    if (!role || !volume || !volume->isTrigger || !inside(*o, *volume, player->position()))
      continue;
    Vec3 to = Vec3(o->worldMatrix() * glm::vec4(role->target, 1.0f)) - from;
    to.y = 0;
    // Standing on the point itself (the bed, the toilet) counts as facing it.
    float angle = 0.0f;
    // Rounding can push the dot product just past 1, where `acos` gives NaN; the clamp prevents
    // it.
    if (glm::length(to) > 0.3f)
      angle = glm::degrees(std::acos(std::clamp(glm::dot(look, glm::normalize(to)), -1.0f, 1.0f)));
    // Each role sets its own limit, and the smallest angle within it wins: of 10 and 25 degrees,
    // both allowed, the 10 is taken. On a tie the earlier object stays.
    if (angle <= role->facing && angle < bestAngle) {
      best = role;
      bestAngle = angle;
    }
  }
  if (!best) return out;
  out.shown = true;
  out.locked = best->locked || flagSet(world, best->lockedFlag);
  out.text = out.locked ? std::string("Locked") : labels.of(device) + "  " + best->action;
  return out;
}

}  // namespace dh::frontend
