#!/usr/bin/env bash
# Before a stop: every scenario under SEEDS shuffle seeds (default 20: seeds 1..20), so the
# story never depends on the order scripts run in within a frame.
#   scripts/shuffle-check.sh [SEEDS] [GAME]
# GAME defaults to the release build. Prints the failures and a count; exits 1 on any.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seeds=${1:-20}
game=${2:-"$root/build/release/drubos-hotel"}
work=$(mktemp -d "${TMPDIR:-/tmp}/dh-shuffle.XXXXXX")
trap 'rm -rf "$work"' EXIT
runs=0
failed=0
for ((seed = 1; seed <= seeds; seed++)); do
  for scn in "$root"/tests/scenarios/*.scn; do
    name=$(basename "$scn" .scn)
    runs=$((runs + 1))
    if ! out=$("$game" --headless --shuffle "$seed" --data "$root/data" \
          --prefs "$work/prefs-$seed-$name.json" --scenario "$scn" 2>&1); then
      failed=$((failed + 1))
      echo "seed $seed: $(grep 'scenario failed' <<<"$out" || tail -1 <<<"$out")"
    fi
  done
done
echo "$((runs - failed)) of $runs scenario runs passed ($seeds seeds)"
[ "$failed" -eq 0 ]
