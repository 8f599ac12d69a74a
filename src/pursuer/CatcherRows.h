// What each catcher volume does when the player runs into it: one row per catcher class.
#pragma once

#include <string_view>

#include "core/Family.h"
#include "core/FlagAt.h"
#include "core/SceneNames.h"
#include "pursuer/Pursuer.h"

namespace dh {

// The hunt after the onion countdown: straight to the jump-scare scene.
inline constexpr CatcherRow kDruboCachesRow{.scene = scene::JumpScare1, .caught = nullptr};
// The nightmare's chase: the pursued body shows the jump scare and moves on by itself.
inline constexpr CatcherRow kIfDruboCatchsYouRow{
    .scene = "",
    .caught = &flagAt<&Flags::CharacterControler2, &Flags::CharacterControler2::JumpScareBool>};

using DruboCaches = Member<Catcher, kDruboCachesRow>;
using IfDruboCatchsYou = Member<Catcher, kIfDruboCatchsYouRow>;

}  // namespace dh
