#!/usr/bin/env bash
# Installs from Debian's packages whatever building, testing and running
# Tamarind needs and is not there yet. Safe to run again: packages that are
# already installed are skipped, so a ready machine costs one dpkg query.
#
#   tools/setup.sh        what `make run` and `make test` need
#   tools/setup.sh deb    and what `make deb` needs besides
#   tools/setup.sh windows  and what `make windows` and `make windows-test` need
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build make pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzz targets (make fuzz): clang with libFuzzer
  clang libclang-rt-14-dev
  # windows, pictures, settings
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-image-formats-plugins qt6-wayland
  # sound: SDL2 and libpulse headers (both loaded at run time when sound is
  # switched on); a private PulseAudio and its recorder for the sound tests
  libsdl2-dev libpulse-dev pulseaudio pulseaudio-utils
  # start-up benchmark: the X server's view of the first frame
  libxcb-damage0-dev
  # end-to-end tests and screenshots
  xvfb xauth xdotool x11-utils imagemagick sox
  # a real window manager for the end-to-end tests of frames, close boxes and focus
  openbox wmctrl
  # fonts the dialogs ask for by name
  fonts-liberation2 fontconfig
  # the install test: validators of the desktop entry, the AppStream
  # metadata and the manual pages; a Wayland compositor with a headless back end
  desktop-file-utils appstream man-db groff-base weston xdg-utils
)
if [ "${1:-}" = deb ]; then
  # dpkg-shlibdeps and dpkg-buildflags for CPack's package, lintian to check it
  packages+=(dpkg-dev lintian)
fi
if [ "${1:-}" = windows ]; then
  # the MinGW-w64 cross compilers; dpkg-source and perl to unpack and build
  # Debian's sources of Qt and SDL2; NSIS for the installer; Wine to run the
  # tests, icoutils to read the programs' resources there
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils perl nsis
             wine wine64 icoutils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
