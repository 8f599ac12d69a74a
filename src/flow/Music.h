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

}  // namespace dh
