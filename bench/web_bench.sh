#!/bin/sh
# The browser build against the desktop build, on the same processors (CPUS, 0,1 unless given):
# - the first night's frame at 1280x720, headless Chromium on SwiftShader against the desktop
#   window on llvmpipe (as many threads as processors), as a ratio (goal: at most 2x);
# - the compressed download (.wasm, .js and data, gzip -9; goal: at most 15 MB);
# - the page's load to its first menu frame (goal: within 5 s);
# - main.route headless, game seconds per wall second in WebAssembly under Node.js against the
#   desktop build's (goal: at least 0.3x).
#   bench/web_bench.sh [DESKTOP_BUILD] [WEB_BUILD]     (build/release, build/web)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
desk=${1:-$here/../build/release} web=${2:-$here/../build/web}
cpus=${CPUS:-0,1}
threads=$(echo "$cpus" | tr ',' '\n' | wc -l)
site=$web/site
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
. "$here/display.sh"
export NODE_MODULES=${NODE_MODULES:-$here/../build/web-test/node_modules}

# Desktop: seconds a frame of the first night over 240 frames less a 10-frame run, least of 3.
night() {
  LP_NUM_THREADS=$threads run taskset -c "$cpus" "$desk/drubos-hotel" --data "$here/../data" \
    --scene FirstNight --frames "$1" --settings "$out/s.json" --prefs "$out/p.json" \
    --screenshot "$out/n.png" >/dev/null 2>&1
}
best=""
for i in 1 2 3; do
  t0=$(date +%s.%N); night 240; t1=$(date +%s.%N); night 10; t2=$(date +%s.%N)
  best=$(awk -v a="$t0" -v b="$t1" -v c="$t2" -v m="$best" \
    'BEGIN { t = ((b - a) - (c - b)) / 230; print (m == "" || t < m) ? t : m }')
done
desk_fps=$(awk -v t="$best" 'BEGIN { printf "%.1f", 1 / t }')

set -- $(taskset -c "$cpus" node "$here/web_bench.mjs" "$site" 5 | awk '{print $2}')
ready=$1 menu=$2 web_fps=$3

size=0
for f in drubos-hotel.wasm drubos-hotel.js drubos-hotel.data index.html shell.js; do
  size=$((size + $(gzip -9c "$site/$f" | wc -c)))
done

# "route passed: FILE: G game seconds in W wall seconds (...)" -> G / W, best of 3
pace() {
  best=0
  for i in 1 2 3; do
    r=$("$@" 2>&1 >/dev/null | sed -n 's/^route passed: .*: \([0-9.]*\) game seconds in \([0-9.]*\) wall.*/\1 \2/p' |
      awk '{ print $1 / $2 }')
    best=$(awk -v r="$r" -v b="$best" 'BEGIN { print (r > b ? r : b) }')
  done
  echo "$best"
}
desk_pace=$(cd "$out" && HOME=$out pace taskset -c "$cpus" "$desk/drubos-hotel" --headless \
  --prefs "$out/p.json" --autoplay "$here/../data/routes/main.route")
web_pace=$(cd "$site" && pace taskset -c "$cpus" node --no-experimental-fetch drubos-hotel.js \
  --headless --autoplay /data/routes/main.route)

awk -v df="$desk_fps" -v wf="$web_fps" -v s="$size" -v r="$ready" -v m="$menu" \
    -v dp="$desk_pace" -v wp="$web_pace" -v c="$cpus" 'BEGIN {
  printf "first night frame   web %6.1f fps, desktop %6.1f fps on cpus %s: web frame %.2fx the desktop one (goal <= 2x)\n", wf, df, c, df / wf
  printf "download            %6.1f MB gzip -9 (goal <= 15 MB)\n", s / 1048576
  printf "first menu frame    %6.2f s after load: %.2f s to the start button, %.2f s from the click (goal <= 5 s)\n", r + m, r, m
  printf "main.route pace     web %6.0f, desktop %6.0f game s per wall s: %.2fx (goal >= 0.3x)\n", wp, dp, wp / dp
}'
