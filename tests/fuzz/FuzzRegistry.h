// The script classes the scene, scenario and route targets build their games with, made once
// for the run.
#pragma once

#include "core/ScriptRegistry.h"
#include "game/registerScripts.h"

namespace dh::fuzz {

inline const ScriptRegistry& registry() {
  static const ScriptRegistry r = [] {
    ScriptRegistry reg;
    registerScripts(reg);
    return reg;
  }();
  return r;
}

}  // namespace dh::fuzz
