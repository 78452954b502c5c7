#!/usr/bin/env bash
# `make windows-test`: the Windows build under Wine, in a fresh WINEPREFIX
# on an Xvfb server of its own.
#
#   packaging/windows/test.sh BUILD
#
# 1. The test programs that need no sound card (core, skin, input and the
#    settings store, the store against Wine's registry), run from a copy of
#    the run folder, where every DLL and plug-in they need is.
# 2. The program from the zip, end to end with xdotool: the first start
#    shows the start-up dialog; "(no sound)" and Enter show the device; `1`
#    changes the face; Esc ends; the registry then holds the settings.
# 3. The keys through Windows' virtual-key codes: digits and letters by
#    their codes whatever character they give, the keypad never.
# 4. Names beyond ASCII: the zip unpacked below a folder with accented,
#    Cyrillic and CJK letters shows the whole face; a skin whose folder and
#    picture names have such letters loads from a Config.ini saved in each
#    encoding Windows editors save; a recording is written to such a name.
set -euo pipefail

build=$(cd "${1:?usage: test.sh BUILD}" && pwd)
work=$(mktemp -d /tmp/tamarind-wine.XXXXXX)
xvfb_pid=
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# Wine reads Unix file names and arguments in the locale's character set.
export LC_ALL=C.UTF-8
# No Mono or Gecko installer dialogs in the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

finish() {
  [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# ---- the X server and the prefix ----------------------------------------------
# Xvfb picks a free display itself and names it on fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")

echo "windows-test: a fresh Wine prefix on display $DISPLAY"
timeout 300 wine wineboot -i >/dev/null 2>&1 || { echo "wineboot failed"; exit 1; }
timeout 120 wineserver -w || true

key=HKCU\\Software\\Corvenna\\Tamarind50
registry() {
  wine reg query "$key" 2>/dev/null | tr -d '\r'
}
# The value's text as `reg query` shows a REG_SZ value; empty otherwise.
registry_text() {
  registry | awk -v name="$1" '$1 == name && $2 == "REG_SZ" { print $3 }'
}
set_text() {
  wine reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1
}

# ---- 1. the test programs -----------------------------------------------------
tests=$work/tests
cp -a "$build/app" "$tests"
# Without an application object Qt finds its plug-ins only through
# QT_PLUGIN_PATH, which Wine hands on to Windows programs as WINEQT_...
export WINEQT_PLUGIN_PATH
WINEQT_PLUGIN_PATH=$(winepath -w "$tests")
for program in core_tests files_tests skin_tests input_tests input_qt_tests shell_tests; do
  cp "$build/tests/$program.exe" "$tests/"
  echo "windows-test: $program"
  if ! (cd "$tests" && timeout 600 wine "./$program.exe" --gtest_brief=1) >"$work/$program.log" 2>&1; then
    tail -n 40 "$work/$program.log"
    fail "$program"
  else
    grep -E '^\[  PASSED  \]' "$work/$program.log" || true
  fi
done
# The store's last test leaves its values behind: text in the registry.
shown=$(registry_text Key4)
[ "$shown" = 39 ] || fail "reg query shows Key4 as '$shown', not the text 39:
$(registry)"

unset WINEQT_PLUGIN_PATH

# ---- 2. the program from the zip ------------------------------------------------
zip=$(ls "$build"/tamarind-*-windows-x86_64.zip)
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
run=$work/unzipped/Tamarind
wine reg delete 'HKCU\Software\Corvenna' /f >/dev/null 2>&1 || true

program_pid=
# The program in FOLDER (the unpacked zip when none is given), with the
# arguments after it.
start_program() {
  local folder=${1:-$run}
  [ $# -gt 0 ] && shift
  (cd "$folder" && exec wine tamarind.exe "$@") >"$work/program.log" 2>&1 &
  program_pid=$!
}

# Whether a window of that title is visible.
shown() {
  [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]
}

# Waits for the windows of that title to go; false when they stay.
gone() {
  for _ in $(seq 150); do
    shown "$1" || return 0
    sleep 0.2
  done
  return 1
}

# The one visible window of that title, waited for; empty when none came.
find_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return; }
    kill -0 "$program_pid" 2>/dev/null || return 0
    sleep 0.2
  done
}

# A screenshot into a file of its own; prints the file's name.
shot() {
  local file
  file=$(mktemp --suffix=.png "$work/shot-XXXXXX")
  import -window root "$file"
  echo "$file"
}
# How many pixels of two screenshots differ.
difference() {
  compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true
}
# A screenshot once the screen has stopped changing.
settled_shot() {
  local before after
  before=$(shot)
  for _ in $(seq 20); do
    sleep 0.3
    after=$(shot)
    [ "$(difference "$before" "$after")" = 0 ] && break
    before=$after
  done
  echo "$after"
}

ends_within() {
  local seconds=$1
  for _ in $(seq $((seconds * 10))); do
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; return; }
    sleep 0.1
  done
  return 1
}

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
}

# The device window, focused, and its power-on picture in $power_on.
power_on=
device_shown() {
  local face
  face=$(find_window Tamarind)
  [ -n "$face" ] || return 1
  xdotool windowfocus --sync "$face" 2>/dev/null || true
  power_on=$(settled_shot)
}

# How many pixels of the power-on picture pressing `key` changed.
changed_by() {
  xdotool key "$1"
  local changed
  changed=$(difference "$power_on" "$(settled_shot)")
  echo "${changed:-0}"
}

# Esc must end the program; `what` names the case.
escape_ends() {
  xdotool key Escape
  ends_within 20 || { fail "$1: Esc did not end the program"; stop_program; }
}

echo "windows-test: first start"
start_program
dialog=$(find_window 'About this game\.\.\.')
if [ -z "$dialog" ]; then
  fail "no start-up dialog"
  cat "$work/program.log"
  stop_program
else
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.5
  # "(" picks "(no sound)" in the focused driver list; Enter plays.
  xdotool type '('
  sleep 0.3
  xdotool key Return
  # Wine hands keys to the window focused when it reads them: the device
  # window is focused only once the dialog has gone.
  if ! gone 'About this game\.\.\.'; then
    fail "the start-up dialog is still shown"
    stop_program
  elif ! device_shown; then
    fail "no device window after the dialog"
    stop_program
  else
    changed=$(changed_by 1)
    [ "$changed" -gt 1000 ] || fail "1 changed $changed pixels of the face"
    escape_ends "first start"
  fi
fi
for name in SoundMode SplashScreen Key1 Key2 Key3 Key4 Key5; do
  [ -n "$(registry_text "$name")" ] || fail "the registry holds no text for $name:
$(registry)"
done

# ---- 3. keys by virtual-key code ------------------------------------------------
# Each case binds the device's first button (GAME A) to one key row, starts
# the program on its power-on picture and presses keys: the first change
# must come with the last key alone.
#   row | keys that must change nothing | the key that must
key_cases=(
  "2|KP_1|shift+1"  # digit 1, though it types "!"; never the keypad's 1
  "11|1 KP_1|a"      # letter A
  "36|a|shift+z"     # letter Z, capital too
)
set_text SplashScreen 0
set_text SoundMode 0
xdotool key Num_Lock  # the keypad's digits are digits
for case in "${key_cases[@]}"; do
  IFS='|' read -r row quiet loud <<<"$case"
  echo "windows-test: GAME A on key row $row"
  set_text Key1 "$row"
  start_program
  if ! device_shown; then
    fail "row $row: no device window"
    stop_program
    continue
  fi
  for k in $quiet; do
    changed=$(changed_by "$k")
    [ "$changed" = 0 ] || fail "row $row: $k changed $changed pixels"
  done
  changed=$(changed_by "$loud")
  [ "$changed" -gt 1000 ] || fail "row $row: $loud changed $changed pixels"
  escape_ends "row $row"
done

# ---- 4. names beyond ASCII -----------------------------------------------------
# A user folder as Windows makes it for such a name, with the zip unpacked
# into its Downloads. Wine's C: is drive_c of the prefix.
user='José Müller Жора 漢字'
home=$WINEPREFIX/drive_c/users/$user
windows_home="C:\\users\\$user"
mkdir -p "$home/Downloads"
cp -a "$run" "$home/Downloads/Tamarind 5"
unpacked="$home/Downloads/Tamarind 5"
set_text Key1 2
set_text FullscreenMode 0

# How many pixels of the device window in the power-on picture are the red
# of a picture that was not found; "no window" when there is none.
placeholder_pixels() {
  local face WINDOW X Y WIDTH HEIGHT SCREEN
  face=$(find_window Tamarind)
  [ -n "$face" ] || { echo "no window"; return; }
  eval "$(xdotool getwindowgeometry --shell "$face")"
  [ "${WIDTH}x${HEIGHT}" = 564x372 ] || { echo "a window of ${WIDTH}x${HEIGHT}"; return; }
  convert "$power_on" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format %c histogram:info:- |
    awk '/#FF0000/ { red += $1 } END { print red + 0 }'
}

# Starts the program with these arguments from the folder below the user's
# name and checks its face: no placeholder, then Esc ends it.
whole_face() {
  local what=$1 red
  shift
  start_program "$unpacked" "$@"
  if ! device_shown; then
    fail "$what: no device window"
    cat "$work/program.log"
    stop_program
    return
  fi
  red=$(placeholder_pixels)
  case $red in
    0) ;;
    *[!0-9]*) fail "$what: $red instead of the face" ;;
    *) fail "$what: $red placeholder pixels on the face" ;;
  esac
  escape_ends "$what"
}

echo "windows-test: started from C:\\users\\$user\\Downloads\\Tamarind 5"
(cd "$unpacked" && wine tamarind.exe --help) >"$work/help.txt" 2>&1 || true
grep -qF "FOLDER: $windows_home\\Downloads\\Tamarind 5)" "$work/help.txt" ||
  fail "--help does not name the folder:
$(cat "$work/help.txt")"
whole_face "the user's folder"

# The skin's folder, its picture folder and the body's picture named with
# such letters (cp1252 has only the Latin ones), in a Config.ini of each
# encoding; the skin named by --skin.
skin_cases=(
  "utf8-bom|Haut Кожа 皮|Körper Тело 体.bmp"
  "utf8|Haut Кожа 皮|Körper Тело 体.bmp"
  "utf16|Haut Кожа 皮|Körper Тело 体.bmp"
  "cp1252|Peau façade|Körper été.bmp"
)
for case in "${skin_cases[@]}"; do
  IFS='|' read -r encoding folder body <<<"$case"
  skin="$home/Skins/$encoding Été Ёлка 木"
  mkdir -p "$skin"
  cp -a "$run/Graphics" "$run/Sound" "$skin/"
  mv "$skin/Graphics/Skin" "$skin/Graphics/$folder"
  mv "$skin/Graphics/$folder/im_background.bmp" "$skin/Graphics/$folder/$body"
  sed -e "s/^SkinDir=.*/SkinDir=Graphics\\\\$folder\\\\/" -e "s/^Filename=im_background.bmp/Filename=$body/" \
    "$run/Config.ini" >"$work/Config.ini"
  grep -qF "Filename=$body" "$work/Config.ini" || fail "$encoding: Config.ini not rewritten"
  case $encoding in
    utf8-bom) { printf '\xef\xbb\xbf'; cat "$work/Config.ini"; } >"$skin/Config.ini" ;;
    utf8) cp "$work/Config.ini" "$skin/Config.ini" ;;
    utf16) { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/Config.ini"; } >"$skin/Config.ini" ;;
    cp1252) iconv -f UTF-8 -t CP1252 "$work/Config.ini" >"$skin/Config.ini" ;;
  esac
  echo "windows-test: a skin of names beyond ASCII, Config.ini in $encoding"
  whole_face "$encoding skin" --skin "$windows_home\\Skins\\$encoding Été Ёлка 木"
done

# A recording to a name of such letters, beside the user's folder.
recording="Запись 記録 é.script"
echo "windows-test: --record $recording"
start_program "$unpacked" --record "$windows_home\\$recording"
if ! device_shown; then
  fail "--record: no device window"
  cat "$work/program.log"
  stop_program
else
  escape_ends "--record"
fi
if [ -f "$home/$recording" ] && grep -q '^play' "$home/$recording"; then
  :
else
  fail "--record wrote no $home/$recording:
$(cat "$work/program.log")
$(ls "$home")"
fi

if [ "$failures" -gt 0 ]; then
  echo "windows-test: $failures failure(s)"
  exit 1
fi
echo "windows-test: all passed"
