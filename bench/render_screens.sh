#!/bin/sh
# The pictures the renderer's speed work must not change, shot the same way for any build so a
# before and an after can be laid side by side: the first night's lobby, Drubo's greeting at the
# desk, and the intro in the rain, at 1280x720 on software GL, settings "high".
#   bench/render_screens.sh BUILD_DIR OUT_DIR [SUFFIX]
# Writes OUT_DIR/first-night-lobby${SUFFIX}.png and so on.
set -eu
build=$(cd "$1" && pwd) out=$2 suffix=${3:-}
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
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
game --scene FirstNight --frames 30 --screenshot "$out/first-night-lobby$suffix.png"
game --scenario "$src/tests/picture/desk-line.scn" --frames 3 \
  --screenshot "$out/first-night-desk$suffix.png"
game --scene StartAnimation --frames 150 --screenshot "$out/startanimation$suffix.png"
