#!/bin/sh
# The story's pace headless: game seconds per wall second of the main route against the first
# night's route, both in this run and in turn (ROUNDS rounds, best of each), start-up excluded
# (the executable reports the time from the launch scene's load on); and the whole story's peak
# memory (the resident set's high-water mark).
#   bench/route_bench.sh BUILD_DIR [ROUNDS]
set -eu
build=$1 rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
exe=$build/drubos-hotel
prefs=$(mktemp -d)
trap 'rm -rf "$prefs"' EXIT
# "route passed: FILE: G game seconds in W wall seconds (...)" -> "G W"
pace() {
  rm -f "$prefs/p.json"
  "$exe" --headless --prefs "$prefs/p.json" --autoplay "$1" 2>&1 >/dev/null |
    sed -n 's/^route passed: .*: \([0-9.]*\) game seconds in \([0-9.]*\) wall seconds.*/\1 \2/p'
}
best_first=0 best_main=0
i=0
while [ "$i" -lt "$rounds" ]; do
  set -- $(pace "$here/first_night.route")
  best_first=$(awk -v g="$1" -v w="$2" -v b="$best_first" 'BEGIN { r = g / w; print (r > b ? r : b) }')
  set -- $(pace "$here/../data/routes/main.route")
  main_game=$1
  best_main=$(awk -v g="$1" -v w="$2" -v b="$best_main" 'BEGIN { r = g / w; print (r > b ? r : b) }')
  i=$((i + 1))
done
rm -f "$prefs/p.json"
peak=$(/usr/bin/time -f '%M' "$exe" --headless --prefs "$prefs/p.json" \
  --autoplay "$here/../data/routes/main.route" 2>&1 >/dev/null | tail -1)
awk -v f="$best_first" -v m="$best_main" -v g="$main_game" -v k="$peak" 'BEGIN {
  printf "first night route  %8.0f game s per wall s\n", f
  printf "main route         %8.0f game s per wall s (%.0f game s; %.2fx the first night)\n", m, g, m / f
  printf "main route peak    %8.1f MB resident (goal 32 MB)\n", k / 1024
}'
