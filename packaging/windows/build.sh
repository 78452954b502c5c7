#!/usr/bin/env bash
# `make windows`: the Windows run folder BUILD/app, a zip of it (the
# portable copy) and its installer.
#
#   packaging/windows/build.sh BUILD CACHE [TARGET...]
#
# Qt and SDL2 for Windows come from CACHE (built there the first time, see
# build-deps.sh); the skin, the sounds, the manual's pages and the icon are
# drawn by the generators built for this machine in BUILD/host. Further
# targets of the Windows build (test programs) are built besides.
set -euo pipefail

build=${1:?usage: build.sh BUILD CACHE [TARGET...]}
cache=${2:?usage: build.sh BUILD CACHE [TARGET...]}
shift 2
jobs=${JOBS:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
here=$root/packaging/windows
cd "$root"
mkdir -p "$build"
build=$(cd "$build" && pwd)

JOBS=$jobs bash "$here/build-deps.sh" "$cache"
prefix=$cache/mingw

echo "windows: the generators for this machine"
cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/host" -j "$jobs" --target skingen soundgen icongen

echo "windows: the programs for Windows"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" -DTAMARIND_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DTAMARIND_HOST_TOOLS="$build/host/bin" >/dev/null
cmake --build "$build" -j "$jobs" --target all "$@"

# ---- the run folder ---------------------------------------------------------
app=$build/app
objdump=x86_64-w64-mingw32-objdump
# Where the DLLs the programs import are found: Qt's and SDL2's, then
# MinGW's runtime. Windows' own DLLs are in none of them and stay out.
search=("$prefix/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
        /usr/x86_64-w64-mingw32/lib)

find_dll() {
  local folder
  for folder in "${search[@]}"; do
    if [ -f "$folder/$1" ]; then
      echo "$folder/$1"
      return
    fi
  done
}

# Copies into the run folder every DLL `binary` imports, and theirs.
copy_imports() {
  local dll found
  for dll in $("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    [ ! -f "$app/$dll" ] || continue  # copied already
    found=$(find_dll "$dll")
    [ -n "$found" ] || continue
    cp "$found" "$app/$dll"
    copy_imports "$app/$dll"
  done
}

# Qt's plug-ins beside the programs, where Qt looks for them first: the
# Windows platform, the picture formats the skins use besides PNG and BMP,
# and the style of the system's own controls. qt.conf keeps Qt from the
# folders of the machine it was built on.
# Whatever an earlier run copied goes first: it may be of an older build.
rm -rf "$app"/*.dll "$app"/platforms "$app"/imageformats "$app"/styles
plugins=(platforms/qwindows.dll imageformats/qjpeg.dll imageformats/qico.dll
         styles/qwindowsvistastyle.dll)
for plugin in "${plugins[@]}"; do
  mkdir -p "$app/$(dirname "$plugin")"
  cp "$prefix/plugins/$plugin" "$app/$plugin"
done
printf '[Paths]\nPrefix = .\nPlugins = .\n' >"$app/qt.conf"

# SDL2 is loaded when sound is switched on, so no program imports it.
cp "$prefix/bin/SDL2.dll" "$app/SDL2.dll"
for binary in "$app"/*.exe "$app/SDL2.dll" "${plugins[@]/#/$app/}"; do
  copy_imports "$binary"
done
x86_64-w64-mingw32-strip --strip-unneeded "$app"/*.exe "$app"/*.dll "${plugins[@]/#/$app/}"

# ---- the licences -----------------------------------------------------------
# The program's own licence, and what the folder ships besides the
# program's own work with its terms:
# Qt (with the libraries bundled into it: libjpeg, libpng, zlib, FreeType,
# HarfBuzz, PCRE2...), SDL2 and MinGW's runtime, from the very source
# packages and Debian packages they were built from.
licences=$app/Licences
rm -rf "$licences"
mkdir -p "$licences"
newest_source() { ls -d "$cache/src/$1"-*/ | sort -V | tail -n 1; }
qt_src=$(newest_source qt6-base)
sdl_src=$(newest_source libsdl2)
cp "$root/LICENSE" "$licences/Tamarind licence (GPL-3.0-or-later).txt"
cp "$qt_src/debian/copyright" "$licences/Qt copyright.txt"
for text in LGPL-3.0-only GPL-2.0-only GPL-3.0-only; do
  cp "$qt_src/LICENSES/$text.txt" "$licences/Qt $text.txt"
done
cp "$sdl_src/LICENSE.txt" "$licences/SDL2 licence.txt"
cp "$sdl_src/debian/copyright" "$licences/SDL2 copyright.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$licences/MinGW GCC runtime copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/MinGW-w64 winpthreads copyright.txt"

# ---- the zip: the portable copy ---------------------------------------------------
# portable.txt beside tamarind.exe keeps the settings in Tamarind50.ini
# beside it, out of the registry.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
zip=$build/tamarind-$version-windows-x86_64.zip
stage=$build/zip
rm -rf "$stage" "$zip"
mkdir -p "$stage"
cp -a "$app" "$stage/Tamarind"
: >"$stage/Tamarind/portable.txt"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip Tamarind)
rm -rf "$stage"

# ---- the installer ------------------------------------------------------------
# Every file of the run folder by name, to install and to uninstall: the
# uninstaller removes just those, whatever else the user keeps there.
setup=$build/tamarind-$version-setup.exe
nsis=$build/nsis
rm -rf "$nsis" "$setup"
mkdir -p "$nsis"
(
  cd "$app"
  find . -type d | sort | while read -r dir; do
    dir=${dir#.} dir=${dir#/}  # empty for the folder itself
    echo "SetOutPath \"\$INSTDIR${dir:+\\${dir//\//\\}}\""
    find "$app/$dir" -maxdepth 1 -type f | sort | sed 's/.*/File "&"/'
  done
) >"$nsis/files.nsh"
(
  cd "$app"
  find . -type f | sort | while read -r file; do
    file=${file#./}
    echo "Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    dir=${dir#./}
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done
) >"$nsis/unfiles.nsh"
makensis -V2 -DFILES="$nsis/files.nsh" -DUNFILES="$nsis/unfiles.nsh" \
  -DLICENCE="$root/LICENSE" -DOUTFILE="$setup" "$build/packaging/windows/installer.nsi"
echo "windows: $app, $zip and $setup"
