/*
 * Picks the task text by testing the steps on active objects against the game's flags, a later
 * match replacing an earlier one.
 */
#include "engine/Objective.h"

#include <variant>
#include <vector>

#include "core/Flags.h"
#include "engine/Builtins.h"
#include "engine/Game.h"
#include "engine/World.h"

namespace dh::engine {

namespace {

// A step without a flag holds, one naming an unknown flag doesn't. With atLeast 3, a count of 2
// fails and 3 passes.
bool holds(std::vector<FlagRef>& flags, const ObjectiveStep& step) {
  if (step.flag.empty()) return true;
  const FlagRef* f = findFlag(flags, step.flag);
  if (!f) return false;
  if (auto* b = std::get_if<bool*>(&f->value)) return **b == step.value;
  if (auto* i = std::get_if<int*>(&f->value)) return **i >= step.atLeast;
  return false;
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
      // Listed at the first step found, so a scene without steps skips the work.
      if (flags.empty()) flags = listFlags(world.game().flags());
      if (holds(flags, *step)) text = step->text;
    }
  }
  return text;
}

}  // namespace dh::engine
