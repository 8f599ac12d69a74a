// Tonight's task as the `Objective` steps of the scene and the flags say it: the text of the
// last step, in scene order, whose condition holds ("" for a scene without steps). It reads
// flags and never writes them.
#pragma once

#include <string>

namespace dh::engine {

class World;

std::string currentObjective(const World& world);

}  // namespace dh::engine
