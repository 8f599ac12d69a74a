#include "flow/Music.h"

namespace dh {

void Soundmanager::onLoad() {
  // Counting itself too: two means the music from an earlier scene is already playing.
  if (game().countWithTag("MusicTag") >= 2) object().destroy();
  object().markPersistent();
}

void MenuMusic::onLoad() { game().destroyWithTag("MusicTag"); }

}  // namespace dh
