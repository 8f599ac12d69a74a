#include "engine/prefs/Persist.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// One copy to the browser's storage at a time; changes made while one runs go in the next.
// clang-format off
EM_JS(void, syncToBrowserStorage, (), {
  if (typeof IDBFS === 'undefined' || typeof indexedDB === 'undefined') return;  // Node.js
  var state = Module.storageSync || (Module.storageSync = {running: false, again: false});
  if (state.running) {
    state.again = true;
    return;
  }
  function run() {
    state.running = true;
    state.again = false;
    FS.syncfs(false, function(error) {
      state.running = false;
      if (error) console.warn('drubos-hotel: the browser storage was not written: ' + error);
      if (state.again) run();
    });
  }
  run();
});
// clang-format on
#endif

namespace dh::engine {

void storedFilesChanged() {
#ifdef __EMSCRIPTEN__
  syncToBrowserStorage();
#endif
}

bool cacheOutlivesRun() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace dh::engine
