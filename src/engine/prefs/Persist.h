// Where the player's files outlive the program. On the desktop a file renamed into place is on
// the disk. In the browser the files live in memory, over a copy kept in the browser's storage
// (IndexedDB) that the page reads back before the game starts; each change is copied there.
#pragma once

namespace dh::engine {

// A stored file was written, or set aside: keep the change beyond this run.
void storedFilesChanged();

// Whether files kept only to save work (textures made at load) outlive the run: not in the
// browser, whose files live in memory and reach its storage only when copied there.
bool cacheOutlivesRun();

}  // namespace dh::engine
