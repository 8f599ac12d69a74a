/*
 * Keeps the current title and objective with the time each began, and turns those times into
 * opacities. update records the clock and any change; the alpha methods only read that state, so
 * they hold still between updates. A start of -1e9 puts the title long past its life.
 */
#include "frontend/ui/StoryLines.h"

#include <algorithm>

#include "core/Flags.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/Objective.h"
#include "engine/World.h"

namespace dh::frontend {

using namespace dh::engine;

namespace {

// A fade in over the first half second and out over the last second of `life`.
float fade(double age, double life) {
  // With a life of 3.5, age 0.25 and age 3.0 both give 0.5.
  if (age < 0 || age > life) return 0.0f;
  return static_cast<float>(std::clamp(std::min(age / 0.5, (life - age) / 1.0), 0.0, 1.0));
}

}  // namespace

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
  // titleObject_ is only compared, never dereferenced, as its object may be gone by now.
  if (card != titleObject_ || sceneName != scene_) {
    // A new scene: its card shows, and its first task comes with it, not as a change.
    titleObject_ = card;
    scene_ = sceneName;
    title_ = title;
    titleSince_ = card ? realNow : -1e9;
    objective_ = currentObjective(world);
    // 3.5 * 0.6 is 2.1 seconds: until then the age is negative and objectiveAlpha gives 0 unless
    // paused; at 2.6 the line is fully up.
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
  const double age = now_ - objectiveSince_;
  return age < 0 ? 0.0f : static_cast<float>(std::min(1.0, age / kObjectiveFadeIn));
}

float StoryLines::titleAlpha() const {
  if (title_.empty()) return 0.0f;
  return fade(now_ - titleSince_, kTitleSeconds);
}

StoryShown StoryLines::shown(bool objectiveOn, bool paused, bool panelOpen) const {
  StoryShown s;
  s.title = paused ? 0.0f : titleAlpha();
  s.objective = objectiveOn && !panelOpen ? objectiveAlpha(paused) : 0.0f;
  s.objectiveLow = paused;
  return s;
}

}  // namespace dh::frontend
