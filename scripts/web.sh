#!/usr/bin/env bash
# The game in a browser tab: installs what is missing (Debian's emscripten, Node.js), builds the
# libraries from Debian's sources once (scripts/web-deps.sh), builds the preset `web` and serves
# build/web/site on http://127.0.0.1:8080/ for a browser on this machine.
#
#   bash scripts/web.sh               # build and serve (PORT=8081 for another port)
#   bash scripts/web.sh --build-only  # build only
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
[ "${1:-}" = "--build-only" ] && exit 0
exec node tests/web/serve.mjs build/web/site "${PORT:-8080}"
