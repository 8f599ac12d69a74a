#!/bin/sh
# The rendered frame of two builds side by side, run in turn (A B A B ...) so a busy machine
# weighs on both alike: the windowed FirstNight frame at 1280x720 (settings "high", the player
# standing at the start) and the lobby against the bare clear-and-swap (bench/render_bench.sh).
# Prints each build's median and the median of B/A.
#   bench/render_compare.sh BUILD_A BUILD_B [ROUNDS] [FRAMES]
# Each build's data folder is taken from its source tree. Software GL (llvmpipe) stands in for
# the weakest GPU; LP_NUM_THREADS is fixed (4 unless set) so both builds get the same share.
set -eu
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd) rounds=${3:-3} frames=${4:-150}
here=$(cd "$(dirname "$0")" && pwd)
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-4}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    "$@"
  fi
}
source_of() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt"; }
night() {  # ms a frame of FirstNight: FRAMES frames less a 10-frame run (start-up)
  game=$1/drubos-hotel data=$(source_of "$1")/data
  shot() {
    run "$game" --data "$data" --scene FirstNight --frames "$1" --settings "$out/s.json" \
      --prefs "$out/p.json" --screenshot "$out/n.png" >/dev/null 2>&1
  }
  t0=$(date +%s.%N); shot "$frames"; t1=$(date +%s.%N); shot 10; t2=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" -v c="$t2" -v n="$((frames - 10))" \
    'BEGIN { printf "%.3f\n", ((b - a) - (c - b)) * 1000 / n }'
}
lobby() {  # the lobby's ratio to the bare frame
  sh "$here/render_bench.sh" "$1" "$frames" | sed -n 's/.*still camera.*(\([0-9.]*\)x.*/\1/p'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for i in $(seq "$rounds"); do
  na=$(night "$a"); nb=$(night "$b")
  la=$(lobby "$a"); lb=$(lobby "$b")
  echo "$na $nb $la $lb" >>"$out/rows"
  echo "round $i: FirstNight ${na} / ${nb} ms, lobby ${la}x / ${lb}x" >&2
done
col() { awk -v c="$1" '{ print $c }' "$out/rows" | median; }
ratio() { awk -v p="$1" -v q="$2" '{ print $q / $p }' "$out/rows" | median; }
printf "windowed FirstNight 1280x720 (high)  A %s ms  B %s ms  B/A %.3f  (goal <= 0.25)\n" \
  "$(col 1)" "$(col 2)" "$(ratio 1 2)"
printf "lobby / bare clear-and-swap          A %sx  B %sx  (goal <= 3x)\n" "$(col 3)" "$(col 4)"
