#!/usr/bin/env bash
# Two copies of the game writing the preference and options files at once, both killed at a
# random moment, ROUNDS times (default 200); after each round the files must read back whole
# and nothing may have been set aside as broken.
#   scripts/two-writer-kill.sh [ROUNDS] [WRITER]
# WRITER defaults to the release build's stored_file_writer.
set -euo pipefail
rounds=${1:-200}
writer=${2:-"$(dirname "$0")/../build/release/tests/stored_file_writer"}
folder=$(mktemp -d "${TMPDIR:-/tmp}/dh-two-writers.XXXXXX")
trap 'rm -rf "$folder"' EXIT
for ((round = 1; round <= rounds; round++)); do
  "$writer" write "$folder" 2>/dev/null &
  a=$!
  "$writer" write "$folder" 2>/dev/null &
  b=$!
  # 10 to 60 ms: long enough for the writers to be mid-way through a write.
  sleep "0.0$((RANDOM % 5 + 1))$((RANDOM % 10))"
  kill -9 "$a" "$b" 2>/dev/null || true
  wait "$a" "$b" 2>/dev/null || true
  if ! "$writer" check "$folder"; then
    echo "round $round: a file was broken" >&2
    exit 1
  fi
done
echo "two writers killed $rounds times: no broken file"
