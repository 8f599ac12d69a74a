#!/usr/bin/env bash
# Fuzzes the route parser with libFuzzer (clang 14, AddressSanitizer and
# UndefinedBehaviorSanitizer). The route runner and the scenario runner under it
# (src/app/Autopilot.cpp, Scenario.cpp) are compiled with clang and instrumented; the engine and
# the game come from the release build (gcc), which clang 14 cannot compile whole. Seeds are the
# real routes and the saved cases in tests/fuzz/route/regressions; what a run finds lands in
# build/fuzz-route/findings/.
#   scripts/fuzz-route.sh [RUNS]      (default 1,000,000 inputs)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
rel=build/release out=build/fuzz-route
cmake --preset release >/dev/null
cmake --build --preset release -j "${DH_JOBS:-4}" --target dh_game dh_engine >/dev/null
mkdir -p "$out/corpus" "$out/findings"
inc=()
for root in app engine core game; do inc+=(-I"$rel/include-roots/$root"); done
clang++-14 -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -DDH_DATA_DIR="\"$PWD/data\"" "${inc[@]}" \
  tests/fuzz/fuzz_route.cpp src/app/Autopilot.cpp src/app/Scenario.cpp \
  "$rel/libdh_game.a" "$rel/libdh_engine.a" "$rel/libdh_core.a" \
  -lBulletDynamics -lBulletCollision -lLinearMath -lDetourCrowd -lDetour -lRecast \
  -o "$out/fuzz-route"
cp data/routes/*.route tests/fuzz/route/regressions/* "$out/corpus/"
"$out/fuzz-route" -runs="$runs" -max_len=4096 -artifact_prefix="$out/findings/" \
  -print_final_stats=1 "$out/corpus"
