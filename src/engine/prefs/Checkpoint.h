// The player's checkpoint: the night he reached and every game-state flag as that night began,
// so that a later run of the program can put him back there. It lives in the player's own
// state folder ($XDG_STATE_HOME/drubos-hotel/checkpoint.json, or ~/.local/state/...), never in
// the preferences, and goes through SafeFile like them (temporary file, sync, rename, lock).
//
// The file is one JSON object: {"version": 1, "scene": "ThirdNight", "flags": {"Owner.Flag":
// value, ...}} with every flag of the record, each of its own type. A file that is broken, of
// another version, names a scene that is no night or a flag the game does not have, lacks one,
// or holds a value of the wrong type is set aside with one warning; there is then nothing to
// continue, and nothing else the player has is touched.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Flags.h"
#include "core/Services.h"

namespace dh::engine {

inline constexpr int kCheckpointVersion = 1;

struct Checkpoint {
  std::string scene;
  Flags flags;
};

// Is this the name of a scene a checkpoint may send the player to?
using CheckpointScenes = std::function<bool(const std::string&)>;

std::string checkpointText(const std::string& scene, Flags& flags);
// The checkpoint in `text`; nullopt with `why` set when it cannot be used.
std::optional<Checkpoint> parseCheckpoint(const std::string& text, const CheckpointScenes& known,
                                          std::string* why);

// $XDG_STATE_HOME/drubos-hotel/<file>, or ~/.local/state/drubos-hotel/<file>.
std::string statePath(const std::string& file);

// The store behind Progress. With an empty path it keeps the checkpoint in memory only (the
// scenario runs that were given no state folder of their own).
class CheckpointStore final : public Progress {
 public:
  // `flags` is the game's record that a continue writes back into; `load` asks for a scene.
  CheckpointStore(std::string path, Flags& flags, CheckpointScenes known,
                  std::function<void(const std::string&)> load);

  // The night has begun: keep its name and the flags as they are now.
  void save(const std::string& scene);

  std::string savedScene() override;
  bool continueSaved() override;
  // Forgets the checkpoint and removes its file (not one another copy of the game holds).
  void clear() override;

  // The one warning about a checkpoint that could not be used or saved; empty when none.
  const std::string& warning() const { return warning_; }

 private:
  void readOnce();
  void warn(const std::string& text);

  std::string path_;
  Flags& flags_;
  CheckpointScenes known_;
  std::function<void(const std::string&)> load_;
  std::optional<Checkpoint> saved_;
  bool read_ = false;
  bool saveWarned_ = false;
  std::string warning_;
};

}  // namespace dh::engine
