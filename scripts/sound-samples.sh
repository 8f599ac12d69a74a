#!/usr/bin/env bash
# Records the samples in docs/sounds from a build: three lines of each voice as the build made
# them, and two seconds of footsteps on each surface.
#   scripts/sound-samples.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=${1:-build/release}
here=$(cd "$(dirname "$0")/.." && pwd)
out=$here/docs/sounds
mkdir -p "$out"
list=$build/voices/voices.tsv
[ -f "$list" ] || { echo "no voices in $build: build it first" >&2; exit 1; }
# NAME<TAB>TEXT: Drubo calm, slow and shouting; the guest plain, hesitant and shouting.
lines=$(cat <<'LINES'
drubo-welcome	Oh hello there! Welcome! to Drubo's hotel how can I help you?
drubo-blood	Are you scared of blood?
drubo-shouting	I SAID...GO AND CLEAN THE TOILET!!
guest-room	Hi, Can I get a room for 5 nights, please?
guest-frightened	I just had the worst nightmare ever...I can't sleep now.
guest-shouting	WHAT THE FU*K IS GOING ON HERE?...I SHOULD GET THE HELL OUT OF HERE NOW!!
LINES
)
while IFS=$'\t' read -r name text; do
  file=$(awk -F'\t' -v t="$text" '$5 == t { print $1 }' "$list")
  [ -n "$file" ] || { echo "no clip for: $text" >&2; exit 1; }
  cp "$build/voices/$file" "$out/$name.ogg"
done <<< "$lines"
for surface in carpet wood tile stone; do
  "$build/tests/sound_samples" "$out/steps-$surface.ogg" "footsteps-$surface" 2
done
ls -l "$out"
