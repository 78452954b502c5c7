#!/usr/bin/env bash
# Cross-builds Qt (only the modules Tamarind uses) and SDL2 for 64-bit
# Windows from Debian's own source packages, once, into a cache folder that
# outlives every build tree:
#
#   packaging/windows/build-deps.sh CACHE
#
# CACHE/src     the unpacked source packages (apt-get source)
# CACHE/mingw   Qt and SDL2 for Windows: headers, import libraries, DLLs,
#               plug-ins, CMake packages
# CACHE/*.done  one stamp per library; delete it to build that one again
#
# The versions are those of Debian's qt6-base-dev-tools and libsdl2-dev,
# so that the host's moc, rcc and uic (QT_HOST_PATH=/usr) match the Qt
# they generate code for.
set -euo pipefail

cache=${1:?usage: build-deps.sh CACHE}
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/mingw-w64-x86_64.cmake
prefix=$cache/mingw
jobs=${JOBS:-8}
mkdir -p "$cache/src" "$prefix"

version_of() { dpkg-query -W -f='${Version}' "$1"; }
qt_version=$(version_of qt6-base-dev-tools)
sdl_version=$(version_of libsdl2-dev)

# apt-get source needs deb-src entries; add them for the same archive and
# suites the machine installs from, if there are none yet.
enable_sources() {
  if apt-get source --print-uris -qq "qt6-base=$qt_version" >/dev/null 2>&1; then
    return
  fi
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "windows: adding deb-src entries for Debian's archive"
  local f ours=/etc/apt/sources.list.d/tamarind-deb-src.sources
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$ours" ] || continue
    # deb822 stanzas of Debian's archive, with deb-src as their type
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /Types:[^\n]*deb/ && /URIs:[^\n]*debian/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
  done | "${sudo[@]}" tee "$ours" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list |
      "${sudo[@]}" tee /etc/apt/sources.list.d/tamarind-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
}

# Unpacks a source package once; prints its folder (named by the upstream
# version, without epoch or Debian revision).
fetch() {
  local package=$1 version=$2 upstream
  upstream=${version#*:}
  local folder=$cache/src/$package-${upstream%-*}
  if [ ! -d "$folder" ]; then
    (cd "$cache/src" && apt-get source -qq "$package=$version" >&2)
  fi
  [ -d "$folder" ] || { echo "windows: no source of $package $version" >&2; exit 1; }
  echo "$folder"
}

build_sdl() {
  local stamp=$cache/sdl2-$sdl_version.done
  [ -f "$stamp" ] && return
  local src
  src=$(fetch libsdl2 "$sdl_version")
  echo "windows: building SDL2 $sdl_version for Windows"
  rm -rf "$cache/build-sdl2"
  cmake -S "$src" -B "$cache/build-sdl2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF >/dev/null
  nice cmake --build "$cache/build-sdl2" -j "$jobs" >/dev/null
  cmake --install "$cache/build-sdl2" >/dev/null
  rm -rf "$cache/build-sdl2"
  touch "$stamp"
}

# Bundled zlib, libpng, libjpeg, FreeType, HarfBuzz and PCRE2: nothing of
# the host's may end up in a Windows DLL. No tablet events: Debian's source
# leaves out the tablet interface's header they need. No PCRE2 JIT: its
# per-thread stack is a thread_local whose destructor MinGW's runtime runs
# on freed memory when a thread that used a regular expression ends.
qt_options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_BUILD_TYPE=Release -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DINPUT_opengl=no
  -DFEATURE_vulkan=OFF -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_jpeg=ON -DFEATURE_ico=ON
  -DCMAKE_C_FLAGS=-DPCRE2_DISABLE_JIT
)

build_qt() {
  # The stamp names the options too: changing them here builds Qt again.
  local options_hash
  options_hash=$(printf '%s\n' "${qt_options[@]}" | sha256sum | cut -c1-12)
  local stamp=$cache/qt-$qt_version-$options_hash.done
  [ -f "$stamp" ] && return
  local src
  src=$(fetch qt6-base "$qt_version")
  echo "windows: building Qt $qt_version for Windows (Core, Gui, Widgets, Test; the first time takes long)"
  rm -rf "$cache/build-qt" "$cache"/qt-*.done
  cmake -S "$src" -B "$cache/build-qt" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" \
    >"$cache/qt-configure.log" 2>&1 || { tail -n 40 "$cache/qt-configure.log"; exit 1; }
  nice cmake --build "$cache/build-qt" -j "$jobs" >"$cache/qt-build.log" 2>&1 ||
    { tail -n 40 "$cache/qt-build.log"; exit 1; }
  cmake --install "$cache/build-qt" >/dev/null
  rm -rf "$cache/build-qt"
  touch "$stamp"
}

enable_sources
build_sdl
build_qt
