#!/bin/sh
# The render budget: a frame of the lobby at 1280x720 against the bare clear-and-swap, both
# measured in this run through the real window (under Xvfb when there is no display).
#   bench/render_bench.sh BUILD_DIR [FRAMES]
set -eu
build=$1 frames=${2:-240}
scene=$build/tests/drubos-picture-scene
out=$(mktemp -d)
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    "$@"
  fi
}
time_of() {  # seconds for FRAMES frames of a variant, less a 10-frame run (start-up)
  t0=$(date +%s.%N); run "$scene" "$out/a.png" "$1" "$frames" >/dev/null; t1=$(date +%s.%N)
  run "$scene" "$out/b.png" "$1" 10 >/dev/null; t2=$(date +%s.%N)
  awk "BEGIN { print ($t1 - $t0) - ($t2 - $t1) }"
}
bare=$(time_of empty)
lobby=$(time_of still)
moving=$(time_of full)
n=$((frames - 10))
awk -v b="$bare" -v l="$lobby" -v m="$moving" -v n="$n" 'BEGIN {
  printf "bare clear-and-swap  %.2f ms/frame\n", b * 1000 / n
  printf "lobby, still camera  %.2f ms/frame (%.1fx the bare frame)\n", l * 1000 / n, l / b
  printf "lobby, turning       %.2f ms/frame (%.1fx the bare frame)\n", m * 1000 / n, m / b
}'
rm -rf "$out"
