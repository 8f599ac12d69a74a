// What each catcher volume does when the player runs into it.
#pragma once

#include <string_view>

#include "core/Flags.h"
#include "flow/SceneNames.h"

namespace dh {

struct CatcherRow {
  // Loaded at once, after an advert is requested; empty for none.
  std::string_view scene;
  // Raised so the pursued body plays the jump scare; null for none.
  bool& (*caught)(Flags&);
};

// The hunt after the onion countdown: straight to the jump-scare scene.
inline constexpr CatcherRow kDruboCaches{scene::JumpScare1, nullptr};
// The nightmare's chase: the pursued body shows the jump scare and moves on by itself.
inline constexpr CatcherRow kIfDruboCatchsYou{
    "", [](Flags& f) -> bool& { return f.CharacterControler2.JumpScareBool; }};

}  // namespace dh
