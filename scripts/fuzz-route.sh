#!/usr/bin/env bash
# Fuzzes the route parser with libFuzzer (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in its own build folder, seeded with the real routes and the saved
# cases; what a run finds lands in build/fuzz-route/findings/.
#   scripts/fuzz-route.sh [RUNS]      (default 1,000,000 inputs)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
out=build/fuzz-route
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
  -DDH_FUZZ_ROUTE=ON -DDH_FRONTEND=OFF -DDH_BENCH=OFF >/dev/null
cmake --build "$out" -j "${DH_JOBS:-4}" --target fuzz-route >/dev/null
mkdir -p "$out/corpus" "$out/findings"
cp data/routes/*.route tests/fuzz/route/regressions/* "$out/corpus/"
"$out/fuzz-route" -runs="$runs" -max_len=4096 -artifact_prefix="$out/findings/" \
  -print_final_stats=1 "$out/corpus"
