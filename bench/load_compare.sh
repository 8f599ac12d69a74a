#!/bin/sh
# A night's load in two builds side by side, run in turn (A B A B ...) so a busy machine weighs
# on both alike: the windowed FirstNight shown for one frame (`--frames 1`), the whole process
# timed, with the game's cache cold (its folder emptied before the run) and warm (left as the
# run before filled it). The load alone is the whole run less that of the little Logo scene in
# the same build (start-up, the window, the sound bank and the exit, which the night shares).
# Prints each build's medians and the median of B/A per figure.
#   bench/load_compare.sh BUILD_A BUILD_B [ROUNDS]
# Each build's data folder is taken from its source tree. Every run starts as a first launch
# (fresh preferences, settings and checkpoint folder); the cache is the folder `cache` beside
# the preferences file, where a build with one keeps it. Mesa's shader cache is the same state
# for both: a folder of each build's own, warmed before the rounds and kept, as a player's is
# after the first start. Software GL (llvmpipe) with LP_NUM_THREADS fixed (4 unless set); without a
# display the script starts one Xvfb for all the runs, so no run pays for starting it.
set -eu
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd) rounds=${3:-5}
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-4}
out=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$out"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$out/display" >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || { echo "load_compare: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(cat "$out/display")"
fi

data_of() { echo "$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt")/data"; }
data_a=$(data_of "$a") data_b=$(data_of "$b")

# once BUILD NAME SCENE CACHE: seconds of one run; CACHE "cold" empties the build's cache first.
once() {
  dir=$out/$2 data=$(if [ "$1" = "$a" ]; then echo "$data_a"; else echo "$data_b"; fi)
  mkdir -p "$dir"
  rm -rf "$dir/p.json" "$dir/s.json" "$dir/frontend.json" "$dir/state"
  [ "$4" = cold ] && rm -rf "$dir/cache"
  t0=$(date +%s.%N)
  MESA_SHADER_CACHE_DIR=$out/mesa-$2 "$1/drubos-hotel" --data "$data" --scene "$3" --frames 1 \
    --settings "$dir/s.json" --prefs "$dir/p.json" --state "$dir/state" >/dev/null 2>&1 ||
    { echo "load_compare: $1/drubos-hotel failed on $3" >&2; exit 1; }
  t1=$(date +%s.%N)
  awk -v p="$t0" -v q="$t1" 'BEGIN { printf "%.4f\n", q - p }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Mesa's shader cache warmed, and each build's own files made once, before anything is timed.
for n in 1 2; do
  once "$a" a FirstNight cold >/dev/null; once "$b" b FirstNight cold >/dev/null
  once "$a" a Logo warm >/dev/null; once "$b" b Logo warm >/dev/null
done

# Columns: cold A, cold B, warm A, warm B, Logo A, Logo B.
for i in $(seq "$rounds"); do
  ca=$(once "$a" a FirstNight cold); cb=$(once "$b" b FirstNight cold)
  wa=$(once "$a" a FirstNight warm); wb=$(once "$b" b FirstNight warm)
  la=$(once "$a" a Logo warm); lb=$(once "$b" b Logo warm)
  echo "$ca $cb $wa $wb $la $lb" >>"$out/rows"
  echo "round $i: cold $ca / $cb s, warm $wa / $wb s, Logo $la / $lb s" >&2
done
col() { awk -v c="$1" '{ print $c }' "$out/rows" | median; }
ratio() { awk -v p="$1" -v q="$2" '{ print $q / $p }' "$out/rows" | median; }
# The load alone: the night's run less the Logo's of the same round and build.
load() { awk -v c="$1" -v l="$2" '{ print ($c - $l) * 1000 }' "$out/rows" | median; }
loadRatio() {
  awk -v p="$1" -v q="$2" -v lp="$3" -v lq="$4" '{ d = $p - $lp; print (d > 0 ? ($q - $lq) / d : 0) }' \
    "$out/rows" | median
}
printf "night run, cache cold   A %s s  B %s s  B/A %.3f\n" "$(col 1)" "$(col 2)" "$(ratio 1 2)"
printf "night run, cache warm   A %s s  B %s s  B/A %.3f\n" "$(col 3)" "$(col 4)" "$(ratio 3 4)"
printf "night load, cache cold  A %.0f ms  B %.0f ms  B/A %.2f  (goal <= 2)\n" \
  "$(load 1 5)" "$(load 2 6)" "$(loadRatio 1 2 5 6)"
printf "night load, cache warm  A %.0f ms  B %.0f ms  B/A %.2f  (goal <= 1.1)\n" \
  "$(load 3 5)" "$(load 4 6)" "$(loadRatio 3 4 5 6)"
printf "Logo run (the baseline) A %s s  B %s s\n" "$(col 5)" "$(col 6)"
