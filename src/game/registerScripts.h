#pragma once

#include "core/ScriptRegistry.h"

namespace dh {

// Every script class that scene files may name, in one table.
void registerScripts(ScriptRegistry& registry);

}  // namespace dh
