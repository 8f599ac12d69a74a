# Sourced by the windowed benchmarks: `run COMMAND...` runs a windowed program on the display
# there is, or under its own 1280x720 Xvfb when there is none.
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    "$@"
  fi
}
