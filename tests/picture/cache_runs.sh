#!/bin/sh
# The disk cache through the real program: a night shown in its window keeps its textures and
# light map in a folder beside the preferences file it was given, the next run draws the same
# picture from them, and a headless run keeps nothing.
#   cache_runs.sh DRUBOS_HOTEL DATA_DIR OUT_DIR
set -eu
game=$1 data=$2 out=$3
rm -rf "$out"
mkdir -p "$out/headless"
export LIBGL_ALWAYS_SOFTWARE=1
. "$(dirname "$0")/display.sh"
shot() {  # each run a first launch, but for the cache
  rm -rf "$out/p.json" "$out/s.json" "$out/frontend.json" "$out/state"
  run "$game" --data "$data" --scene FirstNight --frames 3 --settings "$out/s.json" \
    --prefs "$out/p.json" --state "$out/state" --screenshot "$out/$1.png"
}
shot cold
for kind in texture bake; do
  ls "$out/cache/$kind"-*.bin >/dev/null 2>&1 || { echo "no $kind kept in $out/cache" >&2; exit 1; }
done
shot warm
cmp "$out/cold.png" "$out/warm.png" || { echo "the cache drew another picture" >&2; exit 1; }
# A screenshot given no files of its own keeps everything in memory: the player's settings,
# preferences and cache are not its to read or change.
XDG_CONFIG_HOME="$out/config" XDG_CACHE_HOME="$out/config" run "$game" --data "$data" \
  --scene FirstNight --frames 2 --screenshot "$out/bare.png"
if [ -e "$out/config/drubos-hotel" ]; then
  echo "a screenshot run wrote the player's files: $(find "$out/config/drubos-hotel" | head -3)" >&2
  exit 1
fi
"$game" --headless --data "$data" --scene FirstNight --frames 2 --prefs "$out/headless/p.json"
if [ -e "$out/headless/cache" ]; then
  echo "a headless run kept a cache" >&2
  exit 1
fi
