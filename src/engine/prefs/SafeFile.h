// The player's own small files (preferences, options): read without surprises and written so
// that neither a crash, a kill nor a second copy of the game running at once leaves a broken
// or emptied file, and nothing the player had is thrown away.
//
// - A write goes to a fresh temporary file in the same folder, is flushed and synced, renamed
//   over the file, and the folder is synced.
// - The first copy of the game to use a file claims it (a lock on PATH.lock beside it, held
//   until the process ends); a second copy reads it but never writes it.
// - A file that cannot be used is moved aside under a name of its own (PATH.broken,
//   PATH.broken.2, ...); one that cannot be moved, a folder or a dangling link at the path, is
//   left where it is and never written over.
#pragma once

#include <cstdint>
#include <string>

namespace dh::engine {

// Larger files are set aside without being parsed.
inline constexpr std::uintmax_t kStoredFileLimit = 1024 * 1024;

struct StoredFile {
  enum class State {
    missing,   // nothing at the path: start with the defaults
    text,      // `text` holds the whole file
    setAside,  // moved aside; `warning` says where
    leftAlone  // kept where it is and never written over; `warning` says why
  };
  State state = State::missing;
  std::string text;
  std::string warning;   // one line for the player, empty when all is well
  bool writable = true;  // false: this copy must not write the file
};

// Reads the file at `path`; `what` names it in warnings ("preferences file"). Claims the file
// for this process; when another copy of the game holds it, `writable` is false and `warning`
// says so (the text is still read).
StoredFile readStoredFile(const std::string& path, const std::string& what);

// For a file whose text the caller could not use: moves it aside (when this copy may) and
// returns the state and warning that say what became of it.
StoredFile setStoredFileAside(const std::string& path, const std::string& what,
                              const std::string& why);

// Replaces the file at `path` with `text` as described above. Refuses (false, `error` set) when
// another copy of the game holds the file, or something other than a file or a link to one is
// at the path.
bool writeStoredFile(const std::string& path, const std::string& text, std::string* error);

// True when this process holds the file's lock (taking it on the first call). A lock that
// cannot be taken (its file owned by another user, a link, a folder this copy cannot write)
// counts as held by another copy: this one reads the file and never writes it.
bool claimStoredFile(const std::string& path);

}  // namespace dh::engine
