#!/bin/sh
# Drubo where the player meets him, shot the same way for any build so a before and an after can
# be laid side by side: at the desk during his greeting, walking out of the first nightmare's
# corridor, running in the chase, the chase's catch, and the two jump-scare scenes; 1280x720 on
# software GL, settings "high".
#   bench/drubo_screens.sh BUILD_DIR OUT_DIR [SUFFIX]
# Writes OUT_DIR/drubo-desk${SUFFIX}.png and so on. The scenarios are the tree's own.
set -eu
build=$(cd "$1" && pwd) out=$2 suffix=${3:-}
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
here=$(cd "$(dirname "$0")/.." && pwd)/tests/picture
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/display.sh"
game() {
  rm -f "$tmp/prefs.json"
  run "$build/drubos-hotel" --data "$src/data" --settings "$tmp/settings.json" \
    --prefs "$tmp/prefs.json" "$@" >/dev/null 2>&1
}
game --scenario "$here/desk-line.scn" --frames 3 --screenshot "$out/drubo-desk$suffix.png"
# Each of these runs on a few seconds in the window, so the night's title card has gone.
game --scenario "$here/drubo-nightmare.scn" --frames 240 \
  --screenshot "$out/drubo-nightmare$suffix.png"
game --scenario "$here/drubo-chase.scn" --frames 250 --screenshot "$out/drubo-chase$suffix.png"
game --scenario "$here/drubo-caught.scn" --frames 3 --screenshot "$out/drubo-caught$suffix.png"
game --scene JumpScare --frames 40 --screenshot "$out/drubo-jump-scare$suffix.png"
game --scene "JumpScare 1" --frames 40 --screenshot "$out/drubo-jump-scare-1$suffix.png"
