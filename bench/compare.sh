#!/bin/sh
# Every headless figure of the working tree against another commit's, measured in this run on
# this machine: the reference is built beside the working tree, then each figure runs for both
# builds in turn (A B A B ...) and the median ratio is printed with its goal.
#   bench/compare.sh REF [RUNS]
# REF is a commit (built in a git worktree under build/compare/) or the folder of a release
# build already made (the one holding drubos-hotel). RUNS defaults to 3.
#
# A figure is a function `fig_NAME BUILD_DIR` that prints one number, and a line in FIGURES:
#   NAME|what it measures|unit|better (low or high)|goal as a ratio to the reference
# To add one, write its function and append its line.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
ref=${1:?usage: bench/compare.sh REF [RUNS]}
runs=${2:-3}
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

build_tree() {  # SOURCE_DIR: configures and builds the release preset there, quietly
  (cd "$1" && cmake --preset release >/dev/null && cmake --build --preset release -j "$jobs" \
    --target drubos-hotel >/dev/null)
}

if [ -x "$ref/drubos-hotel" ]; then
  ref_build=$(cd "$ref" && pwd)
else
  sha=$(git -C "$here" rev-parse --short "$ref^{commit}")
  tree=$here/build/compare/$sha
  [ -d "$tree" ] || git -C "$here" worktree add --detach "$tree" "$sha" >/dev/null
  echo "building $sha in $tree" >&2
  build_tree "$tree"
  ref_build=$tree/build/release
fi
echo "building the working tree" >&2
build_tree "$here"
new_build=$here/build/release
# Each build plays its own tree's data and scenarios: the default data folder is compiled in.
source_of() { sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt"; }

# ---- helpers ----

now() { date +%s.%N; }
# Runs a scenario headless with throwaway preferences; fails loudly if the scenario fails.
play() {  # BUILD SCENARIO
  "$1/drubos-hotel" --headless --prefs "$work/prefs.json" --scenario "$2" >/dev/null \
    2>"$work/err" || { cat "$work/err" >&2; exit 1; }
}
seconds_of() {  # BUILD SCENARIO: wall seconds of the whole process
  t0=$(now); play "$1" "$2"; t1=$(now)
  awk "BEGIN { print $t1 - $t0 }"
}
peak_kb_of() {  # BUILD SCENARIO: the process's peak resident memory in KB
  /usr/bin/time -f %M -o "$work/rss" "$1/drubos-hotel" --headless --prefs "$work/prefs.json" \
    --scenario "$2" >/dev/null 2>&1
  cat "$work/rss"
}
# A scenario that loads the nights in turn LOADS times, then FirstNight, walks FRAMES frames.
soak_scn() {  # LOADS FRAMES FILE
  {
    echo "dt 0.0166667"
    i=0
    while [ "$i" -lt "$1" ]; do echo "load FirstNight"; echo "load SecondNight"; i=$((i + 2)); done
    echo "load FirstNight"
    echo "frames 10"
    echo "hold W"
    echo "frames $2"
  } >"$3"
}
# The same, timed inside the run: the walk ends with two loads of SecondNight, and each load's
# trace event is stamped as it arrives, so the walk is the time from FirstNight's event to the
# first SecondNight's less the second load (which stands for the first).
timed_scn() {  # LOADS FRAMES FILE
  soak_scn "$1" "$2" "$3"
  printf 'release W\nload SecondNight\nload SecondNight\n' >>"$3"
}
walk_frames=40000
soak_loads=${SOAK_LOADS:-1000}
# A long walk: at a few microseconds a frame, 20,000 frames are lost in the noise of the stamps.
soak_frames=${SOAK_FRAMES:-200000}
soak_scn 0 "$walk_frames" "$work/walk.scn"
soak_scn 0 1 "$work/walk1.scn"
timed_scn "$soak_loads" "$soak_frames" "$work/soak.scn"
timed_scn 0 "$soak_frames" "$work/fresh.scn"
soak_scn "$soak_loads" 1 "$work/soak1.scn"
soak_scn 2 1 "$work/fresh1.scn"
printf 'dt 0.0166667\nload FirstNight\nframes 1\n' >"$work/start.scn"
# Seconds per frame of a timed scenario's walk, measured inside the run.
walk_inside() {  # BUILD SCENARIO
  "$1/drubos-hotel" --headless --prefs "$work/prefs.json" --scenario "$2" --trace - \
    2>"$work/err" | perl -MTime::HiRes=time -ne 'printf "%.6f\n", time if /"event":"scene"/' \
    >"$work/stamps" || { cat "$work/err" >&2; exit 1; }
  [ "$(grep -c . "$work/stamps")" -ge 3 ] || { cat "$work/err" >&2; exit 1; }
  tail -n 3 "$work/stamps" | awk -v n="$soak_frames" '
    { t[NR] = $1 } END { print ((t[2] - t[1]) - (t[3] - t[2])) / (n + 10) }'
}

# ---- figures ----

# The first night's headless frame with the player walking, in microseconds: a 40,000-frame
# walk less a one-frame run (start-up and the load).
fig_walk() {
  a=$(seconds_of "$1" "$work/walk.scn")
  b=$(seconds_of "$1" "$work/walk1.scn")
  awk "BEGIN { print ($a - $b) * 1e6 / ($walk_frames - 1) }"
}

# The first night's route headless, game seconds per wall second, start-up excluded: timed
# inside the run from its first scene event to its last event (the load of the second night).
# The route is the same story in both builds, so the ratio is the ratio of those times.
route_game_seconds=28.6
fig_route() {
  "$1/drubos-hotel" --headless --prefs "$work/prefs.json" --trace - \
    --scenario "$(source_of "$1")/tests/scenarios/first_night_route.scn" 2>"$work/err" |
    perl -MTime::HiRes=time -ne 'printf "%.6f %s", time, $_' >"$work/stamps"
  grep -q '"event":"scene"' "$work/stamps" || { cat "$work/err" >&2; exit 1; }
  awk -v g="$route_game_seconds" '
    /"event":"scene"/ && !t0 { t0 = $1 } { t1 = $1 } END { print g / (t1 - t0) }' "$work/stamps"
}

# The walking frame after 1,000 loads (the nights in turn, one process) over a fresh one, each
# timed inside its run.
fig_soakframe() {
  a=$(walk_inside "$1" "$work/soak.scn")
  b=$(walk_inside "$1" "$work/fresh.scn")
  awk "BEGIN { print $a / $b }"
}

# Peak memory after 1,000 loads over the peak after two.
fig_soakmem() {
  a=$(peak_kb_of "$1" "$work/soak1.scn")
  b=$(peak_kb_of "$1" "$work/fresh1.scn")
  awk "BEGIN { print $a / $b }"
}

FIGURES='walk|FirstNight walking frame|us|low|0.3
route|first night route, game s per wall s|x|high|3
soakframe|frame after 1,000 loads / fresh|x|low|-
soakmem|peak memory after 1,000 loads / after 2|x|low|-'

# ---- the runs ----

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-42s %12s %12s %8s %s\n' figure reference working ratio goal
echo "$FIGURES" | while IFS='|' read -r name what unit better goal; do
  : >"$work/$name.ref"
  : >"$work/$name.new"
  : >"$work/$name.ratio"
  i=0
  while [ "$i" -lt "$runs" ]; do
    r=$(fig_"$name" "$ref_build")
    n=$(fig_"$name" "$new_build")
    echo "$r" >>"$work/$name.ref"
    echo "$n" >>"$work/$name.new"
    awk "BEGIN { print $n / $r }" >>"$work/$name.ratio"
    i=$((i + 1))
  done
  r=$(median <"$work/$name.ref")
  n=$(median <"$work/$name.new")
  q=$(median <"$work/$name.ratio")
  case $goal in
    -) want="both within 1.05 (the working build's own ratio)" ;;
    *) if [ "$better" = low ]; then want="<= ${goal}x"; else want=">= ${goal}x"; fi ;;
  esac
  printf '%-42s %12.4g %12.4g %7.3fx %s\n' "$what ($unit)" "$r" "$n" "$q" "$want"
done
