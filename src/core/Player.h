// The player's collider carries the tag "Player"; every trigger volume of the story reacts only
// to it.
#pragma once

#include <string_view>

#include "core/Components.h"

namespace dh {

inline constexpr std::string_view kPlayerTag = "Player";

inline bool isPlayer(Collider& other) { return other.object().tag() == kPlayerTag; }

}  // namespace dh
