#!/bin/sh
# The hotel reads in the dark: the start view of every night and nightmare and the views along
# the main route's walks, drawn at the default settings, show their walls, doors and the way
# on; the brightness setting's range visibly changes a night; a quick turn only softens.
#   run_light.sh DRUBOS_HOTEL DATA_DIR PNG_LIGHT PICTURE_SCENE OUT_DIR
# Under Xvfb when it is installed and no display is set, on Mesa's software rasteriser.
set -eu
game=$1 data=$2 light=$3 scene=$4 out=$5
rm -rf "$out"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
. "$(dirname "$0")/display.sh"

# The views of the main route, small: how light they read does not depend on their size.
run "$game" --data "$data" --settings "$out/settings.json" --prefs "$out/prefs.json" \
  --state "$out/state" --size 640x360 --autoplay "$data/routes/main.route" \
  --autoplay-views "$out/view"
# The logo, the menu, the intro, the jump scares and the endings are dark or bright by design.
nights="FirstNight SecondNight ThirdNight ThirdMIDNight ForthNight FifthNight NightMare1 NightMare2"
for s in $nights; do
  [ -f "$out/view-$s-00.png" ] || { echo "no start view of $s" >&2; exit 1; }
done
"$light" levels 15 60 $(for s in $nights; do ls "$out"/view-"$s"-*.png; done)

# The brightness setting, lowest and highest, on the first night's lobby.
for level in low high; do
  b=-1
  [ "$level" = high ] && b=1.5
  printf '{"brightness": %s, "brightnessChosen": true}\n' "$b" >"$out/settings-$level.json"
  rm -f "$out/prefs.json"
  run "$game" --data "$data" --settings "$out/settings-$level.json" --prefs "$out/prefs.json" \
    --scene FirstNight --frames 30 --screenshot "$out/brightness-$level.png"
done
"$light" ratio "$out/brightness-low.png" "$out/brightness-high.png" 2

# A quick turn (a flick of 360 degrees a second): softer with motion blur, but not smeared.
run "$scene" "$out/quick.png" quick,no-ui,bright 12
run "$scene" "$out/quick-sharp.png" quick,no-ui,bright,no-blur 12
"$light" softer "$out/quick.png" "$out/quick-sharp.png" 0.75 0.97

# A display of 16 bits a colour still opens the game (asked for 8, it is asked again without),
# and its picture is the same hotel.
if command -v xvfb-run >/dev/null 2>&1; then
  rm -f "$out/prefs.json"
  xvfb-run -a -s "-screen 0 640x360x16" "$game" --data "$data" --settings "$out/settings.json" \
    --prefs "$out/prefs.json" --scene FirstNight --frames 30 --screenshot "$out/sixteen-bits.png"
  "$light" levels 15 60 "$out/sixteen-bits.png"
fi
