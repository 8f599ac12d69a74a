#!/bin/sh
# Fails when an include crosses the layers the wrong way, naming the file and the line:
#   core       includes only core;
#   the game   (player flow dialogue chores doors pursuer settings, and game) includes only core
#              and the game;
#   engine     never includes the front end, the game or the app;
#   frontend   never includes the game or the app, and its wings go one way down: ui sees no
#              other wing; render, audio and input see only ui; window sees them all.
# Includes are judged as written from src/, "./" steps and doubled slashes taken out; a
# project include that climbs with ".." is refused, wherever it would land.
# Usage: check_includes.sh SRC_DIR
set -eu
src=${1:?usage: check_includes.sh SRC_DIR}
cd "$src"
# Every include of every source file, as FILE:LINE:TEXT.
find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null |
  awk -v folders="$(ls -d */ | tr -d / | tr '\n' ' ')" '
BEGIN {
  split(folders, f, " ")
  for (i in f) ours[f[i]] = 1
  game = "player flow dialogue chores doors pursuer settings game"
  split(game, g, " ")
  for (i in g) { isGame[g[i]] = 1; gameSees = gameSees " " g[i] }
  sees["core"] = "core"
  for (i in g) sees[g[i]] = "core" gameSees
  sees["engine"] = "core engine"
  sees["frontend/ui"] = "core engine frontend/ui"
  sees["frontend/render"] = "core engine frontend/ui frontend/render"
  sees["frontend/audio"] = "core engine frontend/ui frontend/audio"
  sees["frontend/input"] = "core engine frontend/ui frontend/input"
  sees["frontend/window"] = "core engine frontend/ui frontend/render frontend/audio frontend/input frontend/window"
  bad = 0
}
# The layer a path (a file, or an include) belongs to: its first folder, and for the front end
# its wing as well.
function layer(path,   parts, n) {
  n = split(path, parts, "/")
  if (parts[1] == "frontend" && n > 2) return "frontend/" parts[2]
  return parts[1]
}
{
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  if (!match(text, /["<][^">]*[">]/)) next
  inc = substr(text, RSTART + 1, RLENGTH - 2)
  quoted = substr(text, RSTART, 1) == "\""
  # A project include names its file from src/: one that climbs with ".." could reach any layer
  # while reading like a neighbour, so it is refused outright.
  if (quoted && (inc ~ /(^|\/)\.\.(\/|$)/)) {
    printf "%s:%s: includes \"%s\", which climbs with \"..\"; name it from src/\n", file, line, inc > "/dev/stderr"
    bad = 1; next
  }
  # The same file however it is spelt: no "./" steps, no doubled slashes.
  while (sub(/(^|\/)\.\//, "/", inc)) {}
  gsub(/\/+/, "/", inc); sub(/^\//, "", inc)
  if (index(inc, "/") == 0) next            # beside the file, or a system header
  top = inc; sub(/\/.*/, "", top)
  if (!(top in ours)) next                  # not one of ours
  from = layer(file)
  if (from == "frontend" ) {
    printf "%s: sits in no wing of the front end\n", file > "/dev/stderr"; bad = 1; next
  }
  if (!(from in sees)) next                 # the app, which sees everything
  to = layer(inc)
  if (index(" " sees[from] " ", " " to " ") == 0) {
    printf "%s:%s: includes \"%s\", which %s must not see\n", file, line, inc, from > "/dev/stderr"
    bad = 1
  }
}
END {
  if (bad) exit 1
  print "layers: every include goes the right way"
}'
