#!/usr/bin/env bash
# Builds the Debian package (preset `package`: the program in /usr/games, its data in
# /usr/share/games/drubos-hotel) into build/package and checks it with lintian.
#
#   bash scripts/package.sh           # build/package/drubos-hotel_VERSION_ARCH.deb
#   bash scripts/package.sh --check   # then install it, play data/routes/main.route headless
#                                     # with the installed program, and remove it again
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
need=()
for p in help2man lintian dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi

cmake --preset package >/dev/null
cmake --build --preset package -j "${JOBS:-$(nproc)}"
rm -f build/package/drubos-hotel_*.deb
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/drubos-hotel_*.deb)
echo "package: $deb"
# Errors fail the build; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"

[ "${1:-}" = "--check" ] || exit 0
was_installed=$(dpkg-query -W -f='${Status}' drubos-hotel 2>/dev/null | grep -c "install ok installed" || true)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "./$deb" >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# A first launch of the installed program in a home of its own, with no --data: it finds its
# scenes where the package put them and plays the story to its end.
HOME=$home XDG_CONFIG_HOME= XDG_STATE_HOME= /usr/games/drubos-hotel --headless \
  --autoplay /usr/share/games/drubos-hotel/routes/main.route 2>&1 | tee "$home/run.log"
grep -q 'ending in "YouWIN"' "$home/run.log" ||
  { echo "package: the story did not reach YouWIN" >&2; exit 1; }
echo "package: the installed program played main.route to YouWIN"
if [ "$was_installed" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq drubos-hotel >/dev/null
fi
