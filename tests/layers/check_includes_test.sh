#!/bin/sh
# The layer check itself: a small tree with one wrong include per rule must fail naming each,
# and the same tree with only right includes must pass.
# Usage: check_includes_test.sh CHECK_SCRIPT
set -eu
check=${1:?usage: check_includes_test.sh CHECK_SCRIPT}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for d in core engine flow game app frontend/ui frontend/render frontend/window; do
  mkdir -p "$tree/$d"
done
add() { printf '#include "%s"\n' "$2" >>"$tree/$1"; }
# Right ones.
add core/A.h "core/B.h"
add engine/E.cpp "core/A.h"
add flow/F.cpp "core/A.h"
add flow/F.cpp "game/G.h"
add frontend/render/R.cpp "frontend/ui/U.h"
add frontend/window/W.cpp "frontend/render/R.h"
add frontend/window/W.cpp "engine/E.h"
add app/Main.cpp "frontend/window/W.h"
add app/Main.cpp "flow/F.h"
add core/A.h "vector/not-ours.h"
sh "$check" "$tree" >/dev/null || { echo "a tree of right includes was refused"; exit 1; }

add core/A.h "engine/E.h"
add flow/F.cpp "engine/E.h"
add engine/E.cpp "frontend/ui/U.h"
add frontend/ui/U.cpp "frontend/render/R.h"
add frontend/render/R.cpp "flow/F.h"
printf '#  include <game/G.h>\n' >>"$tree/engine/E.cpp"
# Spelt another way, an include is judged as the file it names; one that climbs is refused.
add flow/F.cpp "./engine//E.h"
add flow/F.cpp "../engine/Url.h"
add flow/F.cpp "chores/../engine/Url.h"
add engine/E.cpp "../core/A.h"
if out=$(sh "$check" "$tree" 2>&1); then
  echo "wrong includes went unnoticed"
  exit 1
fi
status=0
for want in 'core/A.h:3: includes "engine/E.h"' 'flow/F.cpp:3: includes "engine/E.h"' \
  'engine/E.cpp:2: includes "frontend/ui/U.h"' 'frontend/ui/U.cpp:1: includes "frontend/render/R.h"' \
  'frontend/render/R.cpp:2: includes "flow/F.h"' 'engine/E.cpp:3: includes "game/G.h"' \
  'flow/F.cpp:4: includes "engine/E.h"' 'flow/F.cpp:5: includes "../engine/Url.h", which climbs' \
  'flow/F.cpp:6: includes "chores/../engine/Url.h", which climbs' \
  'engine/E.cpp:4: includes "../core/A.h", which climbs'; do
  case $out in
    *"$want"*) ;;
    *) echo "not reported: $want" && status=1 ;;
  esac
done
[ $status -eq 0 ] || printf '%s\n' "$out"
exit $status
