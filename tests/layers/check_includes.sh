#!/bin/sh
# Fails when an include crosses the layers the wrong way, naming the file and the line:
#   core            includes only core;
#   the game        (player flow dialogue chores doors pursuer settings game) includes only core
#                   and the game;
#   engine          never includes the front end, the game or the app;
#   frontend        never includes the game or the app, and its wings go one way down:
#                   ui sees no other wing, render, audio and input see only ui.
# Usage: check_includes.sh SRC_DIR
set -eu
src=${1:?usage: check_includes.sh SRC_DIR}
game="player flow dialogue chores doors pursuer settings game"
bad=0

# allowed FOLDER PATTERN...: the include paths (first folders, with frontend's wing) a file in
# FOLDER may name; anything else under src is refused.
check() {
  dir=$1
  shift
  [ -d "$src/$dir" ] || return 0
  find "$src/$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$file" | while IFS= read -r hit; do
      line=${hit%%:*}
      path=$(printf '%s\n' "$hit" | sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/')
      top=${path%%/*}
      [ "$top" = "$path" ] && continue  # a header beside the file, or a system header
      [ -d "$src/$top" ] || continue     # not one of ours
      key=$top
      if [ "$top" = frontend ]; then
        rest=${path#frontend/}
        key=frontend/${rest%%/*}
      fi
      ok=0
      for allowed in "$@"; do
        [ "$key" = "$allowed" ] && ok=1
      done
      if [ $ok -eq 0 ]; then
        echo "${file#"$src"/}:$line: includes \"$path\", which $dir must not see"
        echo x
      fi
    done
  done
}

report=$(
  check core core
  for g in $game; do check "$g" core $game; done
  check engine core engine
  check frontend/ui core engine frontend/ui
  check frontend/render core engine frontend/ui frontend/render
  check frontend/audio core engine frontend/ui frontend/audio
  check frontend/input core engine frontend/ui frontend/input
  check frontend/window core engine frontend/ui frontend/render frontend/audio frontend/input \
    frontend/window
)
# Files straight in frontend/ belong to no wing.
for f in "$src"/frontend/*.h "$src"/frontend/*.cpp; do
  [ -e "$f" ] && report="$report
${f#"$src"/}: sits in no wing of the front end
x"
done
if printf '%s\n' "$report" | grep -q '^x$'; then
  printf '%s\n' "$report" | grep -v '^x$' | grep -v '^$' >&2
  exit 1
fi
echo "layers: every include goes the right way"
