#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, FreeType, SDL2_ttf, Bullet, Recast/Detour, zlib
# and libpng) with Debian's emscripten from their Debian source packages into
# build/web-deps/prefix. Nothing is fetched from anywhere but Debian's archive: Emscripten's own
# "ports" download from the internet and are never used. Each library is kept and reused while
# its source package's version, emscripten's and its build line here stay the same.
#
#   bash scripts/web-deps.sh          # installs what is missing, then builds what is stale
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web-deps
prefix=$out/prefix
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

need=()
for p in emscripten dpkg-dev cmake ninja-build nodejs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done

# apt-get source needs the archive's source lines, which a fresh machine leaves out.
src_list=/etc/apt/sources.list.d/debian-src.sources
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "adding the deb-src lines of $codename to $src_list"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | $sudo tee "$src_list" >/dev/null
  $sudo apt-get update -qq
elif [ ${#need[@]} -gt 0 ]; then
  $sudo apt-get update -qq
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${need[@]}"
fi
emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)

# name, Debian source package, CMake options (one zlib for libpng and FreeType, or the two
# would clash)
declare -A source options
source[SDL2]=libsdl2
options[SDL2]="-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF"
source[freetype]=freetype
options[freetype]="-DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT=$prefix -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
source[SDL2_ttf]=libsdl2-ttf
options[SDL2_ttf]="-DSDL2_DIR=$prefix/lib/cmake/SDL2 -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON"
source[bullet]=bullet
options[bullet]="-DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DBUILD_BULLET3=OFF"
source[recast]=recastnavigation
options[recast]="-DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF"
source[zlib]=zlib
options[zlib]="configure --static" # its CMake file wants Windows files Debian leaves out
source[png]=libpng1.6
options[png]="-DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT=$prefix"

stamp_of() {
  local v
  v=$(apt-cache showsrc "${source[$1]}" | awk '/^Version:/ {print $2; exit}')
  [ -n "$v" ] || { echo "web-deps: no source package ${source[$1]} in the archive" >&2; exit 1; }
  printf '%s=%s\nemscripten=%s\noptions=%s\n' "${source[$1]}" "$v" "$emscripten_version" \
    "${options[$1]}"
}
fresh() { [ -f "$prefix/.stamp-$1" ] && [ "$(cat "$prefix/.stamp-$1")" = "$(stamp_of "$1")" ]; }

# One unpacked source tree into the prefix: through CMake, or zlib's own configure.
compile() {
  local name=$1 dir=$2
  # shellcheck disable=SC2086
  if [ "${options[$name]%% *}" = configure ]; then
    (cd "$dir" && emconfigure ./configure --prefix="$prefix" ${options[$name]#configure } &&
      emmake make -j "$jobs" libz.a && mkdir -p "$prefix/lib" "$prefix/include" &&
      cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/" &&
      mkdir -p "$prefix/lib/pkgconfig" && sed "s|^prefix=.*|prefix=$prefix|" zlib.pc >"$prefix/lib/pkgconfig/zlib.pc")
  else
    emcmake cmake -S "$dir" -B "$out/work/$name/build" -G Ninja -Wno-dev \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF ${options[$name]} &&
      cmake --build "$out/work/$name/build" -j "$jobs" &&
      cmake --install "$out/work/$name/build"
  fi
}

# One library from its source package into the prefix; its log stays in build/web-deps/work
# when it fails.
build() {
  local name=$1 pkg=${source[$1]} dir log
  fresh "$name" && return 0
  echo "web-deps: building $name from $pkg"
  rm -rf "$out/work/$name" && mkdir -p "$out/work/$name/src"
  (cd "$out/work/$name/src" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 &&
    dpkg-source --no-check -x ./*.dsc >/dev/null) ||
    { echo "web-deps: cannot unpack the source of $pkg" >&2; return 1; }
  dir=$(find "$out/work/$name/src" -maxdepth 1 -mindepth 1 -type d | head -n1)
  log=$out/work/$name.log
  if compile "$name" "$dir" >"$log" 2>&1; then
    stamp_of "$name" >"$prefix/.stamp-$name"
    rm -rf "${out:?}/work/$name" "$log"
  else
    tail -n 30 "$log" >&2
    echo "web-deps: $name failed; its log is $log" >&2
    return 1
  fi
}

mkdir -p "$out/work" "$prefix"
# SDL2's configure is long and runs one check at a time: the others build beside it.
build SDL2 &
sdl=$!
status=0
# zlib first: libpng and FreeType use it.
for name in zlib png freetype bullet recast; do build "$name" || status=1; done
wait "$sdl" || status=1
[ $status -eq 0 ] && build SDL2_ttf || status=1
[ $status -eq 0 ] || exit 1
echo "web-deps: $prefix is ready"
