#!/bin/sh
# The views of the hotel's look, shot the same way for any build so a before and an
# after can be laid side by side: each scenario of bench/look/ walks or turns the player to its
# view, and the picture is the frame after it, at 1280x720 on software GL with fresh settings.
#   bench/look_views.sh BUILD_DIR OUT_DIR [DATA_DIR]
# DATA_DIR defaults to the data folder of the build's source tree. Writes OUT_DIR/NN-name.png.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) out=$2
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
data=${3:-$src/data}
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$here/display.sh"
for scn in "$here"/look/*.scn; do
  name=$(basename "$scn" .scn)
  rm -f "$tmp/prefs.json" "$tmp/settings.json"
  if ! run "$build/drubos-hotel" --data "$data" --settings "$tmp/settings.json" \
    --prefs "$tmp/prefs.json" --size 1280x720 --scenario "$scn" --frames 3 \
    --screenshot "$out/$name.png" >"$tmp/log" 2>&1; then
    echo "$name: failed" >&2
    cat "$tmp/log" >&2
  fi
done
