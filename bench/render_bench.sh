#!/bin/sh
# The render budget: a frame of the lobby at 1280x720 against the bare clear-and-swap, and the
# windowed FirstNight frame (settings "high", the player standing at the start), all measured in
# this run through the real window (under Xvfb when there is no display).
#   bench/render_bench.sh BUILD_DIR [FRAMES] [TRIES]
# Each figure is the least of TRIES runs (3 unless given): on a shared machine the least is the
# run the others disturbed least, and the bare frame is short enough for noise to swamp it.
set -eu
build=$1 frames=${2:-240} tries=${3:-3}
scene=$build/tests/drubos-picture-scene game=$build/drubos-hotel
data=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")/data
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$(dirname "$0")/display.sh"
lobby() { run "$scene" "$out/a.png" "$1" "$2" >/dev/null 2>&1; }
night() {  # QUALITY=low plays it at the settings panel's low quality
  if [ "${QUALITY:-high}" = low ]; then echo '{"lowQuality": true}' >"$out/s.json"; else rm -f "$out/s.json"; fi
  run "$game" --data "$data" --scene FirstNight --frames "$2" --settings "$out/s.json" \
    --prefs "$out/p.json" --screenshot "$out/n.png" >/dev/null 2>&1
}
time_of() {  # seconds a frame over N frames less a 10-frame run (start-up), least of TRIES
  best="" n=${3:-$frames}
  for i in $(seq "$tries"); do
    t0=$(date +%s.%N); "$1" "$2" "$n"; t1=$(date +%s.%N)
    "$1" "$2" 10; t2=$(date +%s.%N)
    best=$(awk -v a="$t0" -v b="$t1" -v c="$t2" -v m="$best" -v n="$n" \
      'BEGIN { t = ((b - a) - (c - b)) / (n - 10); print (m == "" || t < m) ? t : m }')
  done
  echo "$best"
}
# The bare frame is short: many more of them, or start-up's wobble would swamp it.
bare=$(time_of lobby empty $((frames * 8)))
still=$(time_of lobby still)
moving=$(time_of lobby full)
first=$(time_of night FirstNight)
awk -v b="$bare" -v l="$still" -v m="$moving" -v f="$first" -v n=1 'BEGIN {
  printf "bare clear-and-swap  %.2f ms/frame\n", b * 1000 / n
  printf "lobby, still camera  %.2f ms/frame (%.1fx the bare frame)\n", l * 1000 / n, l / b
  printf "lobby, turning       %.2f ms/frame (%.1fx the bare frame)\n", m * 1000 / n, m / b
  printf "FirstNight, windowed %.2f ms/frame\n", f * 1000 / n
}'
