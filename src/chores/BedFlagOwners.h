// The owners of the nights' sleep and toilet flags (flags().Bed.CanSleep and the like). They do
// nothing themselves; scenes may still carry them.
#pragma once

#include "core/Script.h"

namespace dh {

class Bed final : public Script {};
class Bed2 final : public Script {};
class Bed4 final : public Script {};

}  // namespace dh
