#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer (the `fuzz` preset: clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer). Seeds come from the real data files and the saved regression
# cases; what a run finds lands in build/fuzz/findings/TARGET/. A finding is kept for good by
# copying it into tests/fuzz/TARGET/regressions/ once it is fixed.
#
#   scripts/fuzz.sh                      the scene loader for 30 minutes
#   scripts/fuzz.sh -t 600 scenario      one target for 10 minutes
#   scripts/fuzz.sh --short              every target briefly, for CI (under a minute in all)
#   scripts/fuzz.sh --parallel -t 1800 all   every target at once, one process each, each
#                                        target's output in build/fuzz/logs/TARGET.log
#
# Targets: scene (scene and prefab files), scenario, prefs (preferences), options (window options),
# route (the autopilot's route files), checkpoint (the checkpoint file), checkpoint_scene (a
# checkpoint checked against the scene it names). Every target has a seed nested to the limit
# and one past it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=1800
short=0
parallel=0
all=(scene scenario prefs options route checkpoint checkpoint_scene)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    --short) short=1; shift ;;
    --parallel) parallel=1; shift ;;
    all) targets+=("${all[@]}"); shift ;;
    scene|scenario|prefs|options|route|checkpoint|checkpoint_scene) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [-t SECONDS] [--short] [--parallel] [all|${all[*]// /|}]..." >&2; exit 2 ;;
  esac
done
if [ "$short" = 1 ]; then
  [ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
  seconds=$((48 / ${#targets[@]}))
fi
[ ${#targets[@]} -gt 0 ] || targets=(scene)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${DH_JOBS:-4}" >/dev/null

out=build/fuzz
# A value nested $1 levels deep.
nested() { printf '%*s' "$1" '' | tr ' ' '['; printf '%*s' "$1" '' | tr ' ' ']'; }
seeds() {  # builds the seed corpus of target $1 from the data files
  local dir="$out/seeds/$1"
  rm -rf "$dir" && mkdir -p "$dir"
  # Nesting-heavy seeds: a value at the limit (64 levels, the file's own object included) and
  # one past it, in the place each file keeps what it does not know.
  case "$1" in
    scene)
      { printf '{"objects": [{"name": "N", "components": [{"type": "Animator", "params": '; nested 60; printf '}]}]}'; } > "$dir/nested-at-limit.json"
      { printf '{"objects": [{"name": "N", "children": '; nested 70; printf '}]}'; } > "$dir/nested-past-limit.json" ;;
    prefs|options)
      { printf '{"later": '; nested 63; printf '}'; } > "$dir/nested-at-limit.json"
      { printf '{"later": '; nested 65; printf '}'; } > "$dir/nested-past-limit.json" ;;
    checkpoint)
      { printf '{"version": 1, "scene": "FirstNight", "flags": '; nested 63; printf '}'; } > "$dir/nested-at-limit.json"
      { printf '{"version": 1, "scene": "FirstNight", "flags": '; nested 65; printf '}'; } > "$dir/nested-past-limit.json" ;;
    checkpoint_scene)
      { printf '{"settings": {"checkpoint": true}, "objects": [{"name": "N", "children": '; nested 60; printf '}]}\0{"version": 1, "scene": "Night", "flags": {}}'; } > "$dir/nested-at-limit.bin"
      { printf '{"settings": {"checkpoint": '; nested 70; printf '}}\0{"version": 1, "scene": "Night", "flags": '; nested 70; printf '}'; } > "$dir/nested-past-limit.bin" ;;
    scenario|route)
      # The language nests only by continuing files and by quoting: a continue of itself, and a
      # word of quotes within escaped quotes.
      { printf 'continue fuzz.%s\n' "$1"; printf 'expect log "'; printf '%*s' 200 '' | sed 's/ /\\"/g'; printf '"\n'; } > "$dir/nested.$1" ;;
  esac
  case "$1" in
    scene)
      for f in data/scenes/*.json tests/data/scenes/*.json; do cp "$f" "$dir/scene-$(basename "$f")"; done
      # A prefab rides after a NUL byte, used by a scene as "fuzz".
      for f in data/prefabs/*.json; do
        { printf '{"objects": [{"prefab": "fuzz", "name": "P"}]}\0'; cat "$f"; } > "$dir/prefab-$(basename "$f")"
      done ;;
    scenario)
      for f in tests/scenarios/*.scn tests/data/*.scn; do cp "$f" "$dir/$(basename "$f")"; done ;;
    route)
      for f in data/routes/*.route; do cp "$f" "$dir/$(basename "$f")"; done ;;
    prefs)
      printf '{}' > "$dir/empty.json"
      printf '{"gdpr": 1, "quality": 2, "night": 3}\n' > "$dir/values.json"
      printf '{"gdpr": "1", "quality": 2.5}' > "$dir/other-types.json" ;;
    options)
      printf '{}' > "$dir/empty.json"
      printf '{"masterVolume": 1, "musicVolume": 0.8, "effectsVolume": 1, "fieldOfView": 60, "invertLook": false, "subtitleScale": 1, "subtitleBox": true, "fullscreen": false, "vsync": true}\n' > "$dir/defaults.json" ;;
    checkpoint)
      # A whole checkpoint of a fresh game rides in the regressions; here one with no flags.
      printf '{"version": 1, "scene": "FirstNight", "flags": {}}' > "$dir/no-flags.json" ;;
    checkpoint_scene)
      for f in data/scenes/*Night*.json; do
        { cat "$f"; printf '\0{"version": 1, "scene": "Night", "flags": {}}'; } > "$dir/$(basename "$f" .json).bin"
      done ;;
  esac
  echo "$dir"
}

fuzz() {
  local t=$1 work="$out/corpus/$1" findings="$out/findings/$1" seedDir dict=()
  mkdir -p "$work" "$findings"
  seedDir=$(seeds "$t")
  [ "$t" = scenario ] || [ "$t" = route ] || dict=(-dict=tests/fuzz/json.dict)
  echo "fuzzing $t for $seconds s (new cases: $work, findings: $findings)"
  # Inputs found earlier stay in the work corpus; the saved regressions are replayed first.
  "$out/tests/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -max_len=65536 "${dict[@]}" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work" "$seedDir" "tests/fuzz/$t/regressions"
}

status=0
if [ "$parallel" = 1 ]; then
  # One process a target (no -fork, no -jobs): at most as many at once as there are targets.
  mkdir -p "$out/logs"
  pids=()
  for t in "${targets[@]}"; do
    fuzz "$t" >"$out/logs/$t.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || { status=1; echo "fuzz ${targets[$i]}: a finding (see $out/logs/${targets[$i]}.log)"; }
  done
  exit $status
fi
for t in "${targets[@]}"; do
  fuzz "$t" || status=1
done
exit $status
