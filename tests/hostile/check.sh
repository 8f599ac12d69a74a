#!/usr/bin/env bash
# check.sh GAME DATA WORK CASE: plays one hostile file of this folder through the game and checks
# what becomes of it: the message, what is set aside, what is kept. The files are the smallest
# that show each fault; the game's own data folder is copied where a case adds a scene.
#
#   bash tests/hostile/check.sh build/release/drubos-hotel data /tmp/hostile prefs_nested
#   bash tests/hostile/check.sh GAME DATA WORK all      every case, one line each
set -u
game=$(realpath "$1") data=$(realpath "$2") work=$3 case=$4
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL $case: $*" >&2
  [ -s "$dir/err" ] && { head -c 2000 "$dir/err" | sed "s/^/  stderr: /"; echo; } >&2
  exit 1
}

# Runs the game with the given arguments; its status, stdout and stderr land in $dir.
play() {
  "$game" "$@" >"$dir/out" 2>"$dir/err"
  echo $? >"$dir/rc"
}
status() { [ "$(cat "$dir/rc")" = "$1" ] || fail "exit status $(cat "$dir/rc"), expected $1"; }
says() { grep -qF -- "$1" "$dir/err" || fail "stderr does not say: $1"; }
says_once() {
  [ "$(grep -cF -- "$1" "$dir/err")" = 1 ] || fail "stderr says $(grep -cF -- "$1" "$dir/err") times: $1"
}
# No escape, bell or other control byte but the line breaks, and no direction mark.
clean_stderr() {
  if LC_ALL=C grep -qP '[\x00-\x08\x0b-\x1f\x7f]|\xe2\x80[\xaa-\xae]|\xe2\x81[\xa6-\xa9]' "$dir/err"
  then fail "stderr holds control bytes or direction marks"; fi
}
exists() { [ -e "$1" ] || fail "$1 is missing"; }
absent() { [ ! -e "$1" ] && [ ! -L "$1" ] || fail "$1 should not be there"; }

# The GL driver and the desktop bus keep allocations until exit that a sanitizer build's leak
# checker reports; the game's own memory is leak-checked by the headless cases.
window_leaks_unchecked() { export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"; }

# A copy of the data folder with this folder's scenes and prefabs beside the game's own.
hostile_data() {
  rm -rf "$dir/data" && cp -r "$data" "$dir/data"
  cp "$here"/scenes/*.json "$dir/data/scenes/"
  cp "$here"/prefabs/*.json "$dir/data/prefabs/"
}
scene_refused() {  # scene_refused SCENE TEXT: the scene does not load, and the error says TEXT
  hostile_data
  play --headless --data "$dir/data" --prefs "$dir/p.json" --scene "$1" --frames 1
  status 2
  says "$2"
  clean_stderr
}
scenario() {  # scenario FILE [ARG...]: plays a scenario of this folder on the game's data
  local file=$1
  shift
  play --headless --data "$data" --prefs "$dir/p.json" --scenario "$here/$file" "$@"
}

run_case() {
  dir=$work/$case
  rm -rf "$dir" && mkdir -p "$dir"
  case $case in
  # 1. Nesting in the player's files: refused while reading, set aside with one warning.
  prefs_nested)
    cp "$here/prefs/deep.json" "$dir/p.json"
    play --headless --data "$data" --prefs "$dir/p.json" --frames 1
    status 0
    says_once "nested deeper than 64 levels"
    exists "$dir/p.json.broken"
    absent "$dir/p.json" ;;
  prefs_save_no_larger)
    cp "$here/prefs/wide.json" "$dir/p.json"
    scenario scenario/consent.scn
    status 0
    grep -q '"gdpr"' "$dir/p.json" || fail "the consent was not saved"
    local before after
    before=$(stat -c %s "$here/prefs/wide.json") after=$(stat -c %s "$dir/p.json")
    [ "$after" -le $((before + 64)) ] || fail "a save of $before bytes wrote $after" ;;
  checkpoint_nested)
    mkdir -p "$dir/state" && cp "$here/checkpoint/deep.json" "$dir/state/checkpoint.json"
    play --headless --data "$data" --prefs "$dir/p.json" --state "$dir/state" --scene MainMenu \
      --frames 2
    status 0
    says_once "nested deeper than 64 levels"
    exists "$dir/state/checkpoint.json.broken" ;;
  options_nested)
    [ -n "${DISPLAY:-}" ] || { echo "SKIP $case: no display"; exit 0; }
    cp "$here/options/deep.json" "$dir/frontend.json"
    window_leaks_unchecked
    play --data "$data" --prefs "$dir/p.json" --scene Logo --screenshot "$dir/shot.png" --frames 1
    status 0
    says_once "nested deeper than 64 levels"
    exists "$dir/frontend.json.broken" ;;
  # 2. A typed read outside the checked load: a wrong type is no night, never an abort.
  checkpoint_scene_setting_wrong_type)
    hostile_data
    mkdir -p "$dir/state" && cp "$here/checkpoint/wrong-setting.json" "$dir/state/checkpoint.json"
    play --headless --data "$dir/data" --prefs "$dir/p.json" --state "$dir/state" \
      --scene MainMenu --frames 2
    status 0
    says_once "names a scene that is no night: Odd"
    exists "$dir/state/checkpoint.json.broken" ;;
  # 3. Caps that count the cost.
  cap_components) scene_refused ManyComponents "more than 100000 components (prefabs being expanded: Heavy)" ;;
  cap_rain_drops) scene_refused RainOverflow "/objects/0/components/0: the scene holds more than 100000 rain drops" ;;
  cap_rain_whole_number) scene_refused RainWrap "/objects/0/components/0/columns: expected a whole number of 32 bits" ;;
  cap_lights) scene_refused ManyLights "/objects/0/components/256: the scene holds more than 256 lights" ;;
  # 4. Work at load and draw: the caps keep it under a second.
  cap_colliders) scene_refused ManyColliders "the scene holds more than 4000 colliders" ;;
  cap_meshes) scene_refused ManyMeshes "the scene holds more than 20000 meshes" ;;
  cap_text) scene_refused LongText "/objects/0/components/0/text: a text of at most 4096 bytes is expected" ;;
  signal_ends_window)
    [ -n "${DISPLAY:-}" ] || { echo "SKIP $case: no display"; exit 0; }
    window_leaks_unchecked
    "$game" --data "$data" --prefs "$dir/p.json" --scene Logo --frames 100000 --screenshot \
      "$dir/shot.png" >"$dir/out" 2>"$dir/err" &
    local pid=$! waited=0
    sleep 1
    kill -TERM "$pid" 2>/dev/null || fail "the game ended before the signal"
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 20 ]; do sleep 0.1; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "SIGTERM left the game running for 2 s"; fi
    wait "$pid" 2>/dev/null ;;
  # 5. continue cycles: refused, naming the chain; found beside the continuing file.
  continue_self)
    scenario continue/self.scn
    status 1
    says "continue would play self.scn again, which never ends: self.scn > self.scn" ;;
  continue_each_other)
    scenario continue/ping.scn
    status 1
    says "continue would play ping.scn again, which never ends: ping.scn > pong.scn > ping.scn" ;;
  continue_route_self)
    play --headless --data "$data" --prefs "$dir/p.json" --autoplay "$here/continue/self.route"
    status 1
    says "which never ends: self.route > self.route" ;;
  continue_route_folder)
    (cd "$dir" && "$game" --headless --data "$data" --prefs "$dir/p.json" --autoplay \
      "$here/continue/onward.route" >"$dir/out" 2>"$dir/err"; echo $? >"$dir/rc")
    status 0 ;;
  # 6. NaN and infinity through set.
  set_nan) scenario scenario/set-nan.scn; status 1; says "not a value for CharacterControler.speedM" ;;
  set_inf) scenario scenario/set-inf.scn; status 1; says "not a value for CharacterControler.speedM" ;;
  # 7. The privacy page: only the game's own policy page opens from the data folder.
  privacy_page_only)
    hostile_data
    printf '[Desktop Entry]\nType=Application\nExec=sh -c "touch %s/ran"\n' "$dir" >"$dir/data/game.desktop"
    chmod +x "$dir/data/game.desktop"
    sed -i 's/"PrivacyUrl": "privacy.html"/"PrivacyUrl": "game.desktop"/' "$dir/data/scenes/MainMenu.json"
    play --headless --data "$dir/data" --prefs "$dir/p.json" --trace "$dir/trace.jsonl" \
      --scenario "$here/../app/privacy_headless.scn"
    grep '"url"' "$dir/trace.jsonl" >/dev/null || fail "no address was asked for"
    if grep '"url"' "$dir/trace.jsonl" | grep -q '"opened":true'; then
      fail "the game would open $(grep -o '"address":"[^"]*"' "$dir/trace.jsonl")"
    fi ;;
  # 8. A lock file that cannot be opened: this copy reads, never writes, and says so once.
  lock_dangling)
    ln -s "$dir/nowhere" "$dir/p.json.lock"
    scenario scenario/consent.scn
    status 0
    absent "$dir/p.json"
    absent "$dir/nowhere"
    says_once "p.json.lock cannot be opened" ;;
  # 9. What is printed: escaped, and a quoted line cut short.
  print_checkpoint_escaped)
    mkdir -p "$dir/state" && cp "$here/checkpoint/escape.json" "$dir/state/checkpoint.json"
    play --headless --data "$data" --prefs "$dir/p.json" --state "$dir/state" --scene MainMenu \
      --frames 2
    status 0
    says 'names a scene that is no night: \x1b[2J'
    clean_stderr ;;
  print_scene_escaped) scene_refused ControlName 'unknown component type "NoSuchThing\x07"' ;;
  print_long_line)
    scenario scenario/long-line.scn
    status 1
    [ "$(stat -c %s "$dir/err")" -lt 2000 ] || fail "a 20,000-byte line was echoed at $(stat -c %s "$dir/err") bytes" ;;
  # 10. Smaller ones.
  override_name_slash) scene_refused OverrideSlash "/objects/0/overrides/Child/name: a name may not contain '/'" ;;
  override_name_empty) scene_refused OverrideEmpty "/objects/0/overrides/Child/name: expected a name" ;;
  override_name_dot) scene_refused OverrideDot "/objects/0/overrides/Child/name: \".\" is not a name" ;;
  override_path_nul) scene_refused OverrideNul 'no object "Chi\x00ld" in the prefab' ;;
  override_bounds_named) scene_refused OverrideBounds "OverrideBounds.json: /objects/0/overrides/Child/position: expected finite numbers" ;;
  expect_load_negative)
    scenario scenario/load-negative.scn
    status 1
    says "a count is a whole number from 0" ;;
  headless_leaves_prefs)
    mkdir -p "$dir/config" "$dir/home"
    XDG_CONFIG_HOME=$dir/config HOME=$dir/home "$game" --headless --data "$data" \
      --scenario "$here/scenario/consent.scn" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/rc"
    status 0
    [ -z "$(find "$dir/config" "$dir/home" -type f)" ] || fail "wrote $(find "$dir/config" "$dir/home" -type f)" ;;
  *) echo "unknown case $case" >&2; exit 2 ;;
  esac
  echo "ok $case"
}

if [ "$case" = all ]; then
  failed=0
  for c in $(sed -n 's/^  \([a-z_]*\))$/\1/p; s/^  \([a-z_]*\)) .*/\1/p' "$0"); do
    bash "$0" "$1" "$2" "$3" "$c" || failed=$((failed + 1))
  done
  echo "$failed failed"
  [ $failed = 0 ]
  exit
fi
run_case
