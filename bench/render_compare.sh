#!/bin/sh
# The rendered frame of two builds side by side, run in turn (A B A B ...) so a busy machine
# weighs on both alike: the windowed FirstNight frame at 1280x720 (settings "high", the player
# standing at the start) and the lobby against the bare clear-and-swap (bench/render_bench.sh).
# Prints each build's median and the median of B/A.
#   bench/render_compare.sh BUILD_A BUILD_B [ROUNDS] [FRAMES]
# (bench/compare.sh REF calls this with REF's build and this tree's.) Each round also plays B at
# the low quality, held against A's high.
# Each build's data folder is taken from its source tree. Rounds pass a/b/a/b, each a single
# try of every figure. Software GL (llvmpipe) stands in for
# the weakest GPU; LP_NUM_THREADS is fixed (4 unless set) so both builds get the same share.
set -eu
a=$(cd "$1" && pwd) b=$(cd "$2" && pwd) rounds=${3:-3} frames=${4:-150}
here=$(cd "$(dirname "$0")" && pwd)
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=${LP_NUM_THREADS:-4}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
figures() {  # FirstNight ms and the lobby's ratio, from render_bench.sh
  sh "$here/render_bench.sh" "$1" "$frames" 1 | awk '
    /FirstNight/ { f = $3 } /still camera/ { gsub(/[(x]/, "", $6); l = $6 } END { print f, l }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

low() { QUALITY=low sh "$here/render_bench.sh" "$1" "$frames" 1 | awk '/FirstNight/ { print $3 }'; }
for i in $(seq "$rounds"); do
  fa=$(figures "$a"); fb=$(figures "$b"); wb=$(low "$b")
  set -- $fa $fb
  na=$1 la=$2 nb=$3 lb=$4
  echo "$na $nb $la $lb $wb" >>"$out/rows"
  echo "round $i: FirstNight ${na} / ${nb} ms (B low ${wb}), lobby ${la}x / ${lb}x" >&2
done
col() { awk -v c="$1" '{ print $c }' "$out/rows" | median; }
ratio() { awk -v p="$1" -v q="$2" '{ print $q / $p }' "$out/rows" | median; }
printf "windowed FirstNight 1280x720 (high)  A %s ms  B %s ms  B/A %.3f  (goal <= 1.5)\n" \
  "$(col 1)" "$(col 2)" "$(ratio 1 2)"
printf "B at low against A at high            B %s ms  B/A %.3f  (goal <= 0.8)\n" "$(col 5)" "$(ratio 1 5)"
printf "lobby / bare clear-and-swap          A %sx  B %sx  (goal <= 3x)\n" "$(col 3)" "$(col 4)"
