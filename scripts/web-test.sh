#!/usr/bin/env bash
# CI's browser test: builds the browser build, plays main.route to its end in WebAssembly under
# Node.js, then plays the page in headless Chromium (tests/web/browser_test.mjs). The release
# build's picture check judges the first night's light. npm's packages are kept in
# build/web-test while the lock file stays the same.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
ctest --preset web

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! command -v chromium >/dev/null && [ -z "${CHROMIUM:-}" ]; then
  echo "installing: chromium"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq chromium
fi
tools=build/web-test
mkdir -p "$tools"
if ! cmp -s tests/web/package-lock.json "$tools/package-lock.json" || [ ! -d "$tools/node_modules" ]; then
  cp tests/web/package.json tests/web/package-lock.json "$tools/"
  (cd "$tools" && npm ci --no-audit --no-fund --silent)
fi
check=build/release/tests/png_check
[ -x "$check" ] || { cmake --preset release >/dev/null && cmake --build --preset release --target png_check; }
NODE_MODULES=$PWD/$tools/node_modules node tests/web/browser_test.mjs build/web/site "$check" build/web-test/shots
