#include "frontend/ui/StoryLines.h"

#include <algorithm>

#include "core/Flags.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

bool holds(std::vector<FlagRef>& flags, const ObjectiveStep& step) {
  if (step.flag.empty()) return true;
  const FlagRef* f = findFlag(flags, step.flag);
  if (!f) return false;
  if (auto* b = std::get_if<bool*>(&f->value)) return **b == step.value;
  if (auto* i = std::get_if<int*>(&f->value)) return **i >= step.atLeast;
  return false;
}

// A fade in over the first half second and out over the last second of `life`.
float fade(double age, double life) {
  if (age < 0 || age > life) return 0.0f;
  return static_cast<float>(std::clamp(std::min(age / 0.5, (life - age) / 1.0), 0.0, 1.0));
}

}  // namespace

std::string currentObjective(const World& world) {
  std::vector<FlagRef> flags;
  std::string text;
  for (const Object* o : world.allObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      const auto* step = dynamic_cast<const ObjectiveStep*>(c.get());
      if (!step) continue;
      if (flags.empty()) flags = listFlags(world.game().flags());
      if (holds(flags, *step)) text = step->text;
    }
  }
  return text;
}

void StoryLines::update(const World& world, const std::string& sceneName, double realNow) {
  now_ = realNow;
  const Object* card = nullptr;
  std::string title;
  for (const Object* o : world.allObjects())
    if (const auto* t = o->component<TitleCardRole>(); t && o->activeInHierarchy()) {
      card = o;
      title = t->text;
      break;
    }
  if (card != titleObject_ || sceneName != scene_) {
    // A new scene: its card shows, and its first task comes with it, not as a change.
    titleObject_ = card;
    scene_ = sceneName;
    title_ = title;
    titleSince_ = card ? realNow : -1e9;
    objective_ = currentObjective(world);
    objectiveSince_ = objective_.empty() ? -1e9 : realNow + kTitleSeconds * 0.6;
    return;
  }
  std::string now = currentObjective(world);
  if (now != objective_) {
    objective_ = std::move(now);
    objectiveSince_ = objective_.empty() ? -1e9 : realNow;
  }
}

float StoryLines::objectiveAlpha(bool paused) const {
  if (objective_.empty()) return 0.0f;
  if (paused) return 1.0f;
  return fade(now_ - objectiveSince_, kObjectiveSeconds);
}

float StoryLines::titleAlpha() const {
  if (title_.empty()) return 0.0f;
  return fade(now_ - titleSince_, kTitleSeconds);
}

}  // namespace dh::frontend
