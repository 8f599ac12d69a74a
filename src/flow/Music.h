// The music that plays on through every scene change: the first music object to load lives for
// the rest of the run, and every later scene's own copy removes itself as it loads.
//
// Scene keys: none. The music object carries the tag "MusicTag".
#pragma once

#include "core/Script.h"

namespace dh {

class Soundmanager final : public Script {
 public:
  void onLoad() override;
};

// Scene keys: none. On the main menu, which plays a drone of its own: the night's music that
// came along from the last scene (an ending's card, the pause screen's way out) stops as the
// menu loads, so only one drone plays. The menu's own is not tagged "MusicTag".
class MenuMusic final : public Script {
 public:
  void onLoad() override;
};

}  // namespace dh
