#!/bin/sh
# Picture checks: renders the code-built lobby through the real window in several variants and
# checks that each picture shows something and that switching an effect changes the picture.
#   run_pictures.sh PICTURE_SCENE PNG_CHECK OUT_DIR [DRUBOS_HOTEL DATA_DIR]
# Runs under Xvfb when it is installed and no display is set; without one, SDL's off-screen
# driver renders the screenshots just the same. Mesa's software rasteriser is asked for so the
# pictures do not depend on the machine's graphics card.
set -eu
scene=$1 check=$2 out=$3
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
SCREEN=1280x1280x24
. "$(dirname "$0")/display.sh"
shot() {  # shot NAME VARIANT
  run "$scene" "$out/$1.png" "$2" 12
  "$check" blank "$out/$1.png"
}
shot lobby full
shot turning no-ao,no-ui,bright
shot turning-no-blur no-ao,no-blur,no-ui,bright
shot still-bright still,bright
shot still-bright-no-ao still,bright,no-ao
shot still still
shot low low
shot touch still,touch
shot ads still,ads

# Each effect, switched off, must change the picture noticeably.
"$check" blurrier "$out/turning.png" "$out/turning-no-blur.png"           # motion blur
"$check" differ "$out/still-bright.png" "$out/still-bright-no-ao.png" 0.4  # ambient occlusion
"$check" differ "$out/still.png" "$out/still-bright.png" 5.0               # post-exposure
"$check" differ "$out/still.png" "$out/touch.png" 1.0                      # the touch controls

# The subtitle line (with its typographic apostrophes and ellipsis) is drawn as text.
"$check" text "$out/lobby.png" 0.15 0.75 0.85 1.0

if [ $# -ge 6 ]; then
  game=$4 data=$5 scenarios=$6
  for s in MainMenu FirstNight NightMare1 NightMare2; do
    run "$game" --data "$data" --scene "$s" --frames 30 --settings "$out/settings.json" \
      --prefs "$out/prefs.json" --screenshot "$out/game-$s.png"
    "$check" blank "$out/game-$s.png"
  done
  # The real scenes, left by a scenario where the picture is wanted.
  for s in desk-line pause-screen; do
    rm -f "$out/prefs.json"
    run "$game" --data "$data" --prefs "$out/prefs.json" --settings "$out/settings.json" \
      --scenario "$scenarios/$s.scn" --frames 3 --screenshot "$out/game-$s.png"
    "$check" blank "$out/game-$s.png"
  done
  # The hotel reads at the default settings: walls, doors and the desk, not a black screen.
  "$check" median "$out/game-FirstNight.png" 20
  # The nightmares stay darker, yet the corridor and the lobby read.
  "$check" median "$out/game-NightMare1.png" 10
  "$check" median "$out/game-NightMare2.png" 10
  "$check" text "$out/game-desk-line.png" 0.1 0.7 0.9 1.0
  # At the desk the prompt reads its action ("E  Talk"), held upright and across.
  for size in 1280x720 720x1280; do
    rm -f "$out/prefs.json"
    run "$game" --data "$data" --prefs "$out/prefs.json" --settings "$out/settings.json" \
      --size "$size" --scenario "$scenarios/desk-prompt.scn" --frames 3 \
      --screenshot "$out/game-desk-prompt-$size.png"
  done
  "$check" text "$out/game-desk-prompt-1280x720.png" 0.4 0.59 0.6 0.66 4
  "$check" text "$out/game-desk-prompt-720x1280.png" 0.3 0.52 0.7 0.6 4
  # Where no prompt shows (the night's first frame, before the desk), the same region has none.
  if "$check" text "$out/game-FirstNight.png" 0.4 0.59 0.6 0.66 4; then
    echo "the prompt's text check passes a frame without the prompt" >&2
    exit 1
  fi
  # At 150 % a line that wraps leaves the speaker's name above it, held either way.
  printf '{"subtitleScale": 1.5}\n' >"$out/settings-150.json"
  for size in 1280x720 720x1280; do
    rm -f "$out/prefs.json"
    run "$game" --data "$data" --prefs "$out/prefs.json" --settings "$out/settings-150.json" \
      --size "$size" --scenario "$scenarios/desk-line.scn" --frames 3 \
      --screenshot "$out/game-subtitle-150-$size.png"
  done
  "$check" text "$out/game-subtitle-150-1280x720.png" 0.42 0.69 0.58 0.76  # the name
  "$check" text "$out/game-subtitle-150-1280x720.png" 0.1 0.77 0.9 0.92    # the line
  "$check" text "$out/game-subtitle-150-720x1280.png" 0.37 0.805 0.63 0.845
  "$check" text "$out/game-subtitle-150-720x1280.png" 0.02 0.845 0.98 0.97
  # The night's title card stands high, clear of Drubo at his desk and of the prompt below the
  # middle; the task line, once up, stays and reads at 4.5:1 at least on what is behind it.
  for size in 1280x720 720x1280; do
    for at in 90 400; do
      run "$game" --data "$data" --scene FirstNight --frames $at --settings "$out/settings.json" \
        --prefs "$out/prefs.json" --size "$size" --screenshot "$out/game-night-$at-$size.png"
    done
  done
  "$check" text "$out/game-night-90-1280x720.png" 0.3 0.05 0.7 0.3 3
  "$check" text "$out/game-night-90-720x1280.png" 0.2 0.12 0.8 0.24 3
  # Below the card the picture is the same with the card up as once it has gone.
  for size in 1280x720 720x1280; do
    if "$check" differ "$out/game-night-90-$size.png" "$out/game-night-400-$size.png" 1.0 \
      0.2 0.3 0.8 0.75; then
      echo "the title card lies over the desk and the prompt at $size" >&2
      exit 1
    fi
  done
  "$check" text "$out/game-night-400-1280x720.png" 0.035 0.135 0.2 0.185 3
  "$check" contrast "$out/game-night-400-1280x720.png" 0.035 0.135 0.2 0.185 4.5
  "$check" text "$out/game-night-400-720x1280.png" 0.05 0.065 0.6 0.115 3
  "$check" contrast "$out/game-night-400-720x1280.png" 0.05 0.065 0.6 0.115 4.5
  # A line waiting for Space says so above its right end, with the key the player bound.
  printf '{"bindings": {"keyboard": {"next": "Enter"}}}\n' >"$out/settings-next.json"
  for size in 1280x720 720x1280; do
    rm -f "$out/prefs.json"
    run "$game" --data "$data" --prefs "$out/prefs.json" --settings "$out/settings-next.json" \
      --size "$size" --scenario "$scenarios/desk-line.scn" --frames 3 \
      --screenshot "$out/game-line-hint-$size.png"
  done
  "$check" text "$out/game-line-hint-1280x720.png" 0.78 0.8 0.92 0.845 4
  "$check" text "$out/game-line-hint-720x1280.png" 0.78 0.87 1.0 0.9 4
  # The Controls screen draws the keys and buttons of the player's own file.
  printf '{"bindings": {"keyboard": {"interact": "Left Ctrl"}, "gamepad": {"interact": "RB"}}}\n' \
    >"$out/settings-rebound.json"
  for f in settings settings-rebound; do
    run "$game" --data "$data" --scene MainMenu --frames 3 --settings "$out/$f.json" \
      --prefs "$out/prefs.json" --controls-screen --screenshot "$out/game-controls-$f.png"
  done
  "$check" text "$out/game-controls-settings.png" 0.45 0.2 0.78 0.7
  "$check" differ "$out/game-controls-settings.png" "$out/game-controls-settings-rebound.png" 0.05
  "$check" differ "$out/game-FirstNight.png" "$out/game-pause-screen.png" 3.0
  # The pause screen's buttons (two rows at least) and its settings panel (five rows at least);
  # the night without it, whose only text is its title card and task line, has neither.
  "$check" text "$out/game-pause-screen.png" 0.15 0.3 0.42 0.6 3 2
  "$check" text "$out/game-pause-screen.png" 0.52 0.25 0.9 0.8 3 5
  if "$check" text "$out/game-FirstNight.png" 0.15 0.3 0.42 0.6 3 2 ||
    "$check" text "$out/game-FirstNight.png" 0.52 0.25 0.9 0.8 3 5; then
    echo "the pause screen's text check passes a frame without the pause screen" >&2
    exit 1
  fi
fi
echo "pictures: all checks passed ($out)"
