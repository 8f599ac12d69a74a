# Sourced by the picture scripts: `run COMMAND...` runs a windowed program on the display there
# is, or under its own Xvfb of SCREEN (1280x720x24 unless set) when there is none.
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 ${SCREEN:-1280x720x24}" "$@"
  else
    "$@"
  fi
}
