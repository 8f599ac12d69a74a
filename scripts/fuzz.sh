#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer (the `fuzz` preset: clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer). Seeds come from the real data files and the saved regression
# cases; what a run finds lands in build/fuzz/findings/TARGET/. A finding is kept for good by
# copying it into tests/fuzz/TARGET/regressions/ once it is fixed.
#
#   scripts/fuzz.sh                      the scene loader for 30 minutes
#   scripts/fuzz.sh -t 600 scenario      one target for 10 minutes
#   scripts/fuzz.sh --short              every target briefly, for CI (under a minute in all)
#
# Targets: scene (scene and prefab files), scenario, prefs (preferences), options (window options),
# route (the autopilot's route files).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=1800
short=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    --short) short=1; shift ;;
    scene|scenario|prefs|options|route) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [-t SECONDS] [--short] [scene|scenario|prefs|options|route]..." >&2; exit 2 ;;
  esac
done
if [ "$short" = 1 ]; then
  [ ${#targets[@]} -gt 0 ] || targets=(scene scenario prefs options route)
  seconds=$((48 / ${#targets[@]}))
fi
[ ${#targets[@]} -gt 0 ] || targets=(scene)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${DH_JOBS:-4}" >/dev/null

out=build/fuzz
seeds() {  # builds the seed corpus of target $1 from the data files
  local dir="$out/seeds/$1"
  rm -rf "$dir" && mkdir -p "$dir"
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
  esac
  echo "$dir"
}

status=0
for t in "${targets[@]}"; do
  work="$out/corpus/$t"
  findings="$out/findings/$t"
  mkdir -p "$work" "$findings"
  seedDir=$(seeds "$t")
  dict=()
  [ "$t" = scenario ] || [ "$t" = route ] || dict=(-dict=tests/fuzz/json.dict)
  echo "fuzzing $t for $seconds s (new cases: $work, findings: $findings)"
  # Inputs found earlier stay in the work corpus; the saved regressions are replayed first.
  "$out/tests/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -max_len=65536 "${dict[@]}" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work" "$seedDir" "tests/fuzz/$t/regressions" || status=1
done
exit $status
