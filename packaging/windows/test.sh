#!/usr/bin/env bash
# `make windows-test`: the Windows build under Wine, in a fresh WINEPREFIX
# on an Xvfb server of its own.
#
#   packaging/windows/test.sh BUILD
#
# 0. The programs as Windows sees them: tamarind.exe a program of the
#    desktop (GUI subsystem) with its icon, version and manifest,
#    tamarind-device.exe a console program with its version.
# 1. The test programs that need no sound card (core, skin, input and the
#    settings store, the store against Wine's registry and a portable
#    copy's file), run from a copy of the run folder, where every DLL and
#    plug-in they need is.
# 2. The program from the zip, the portable copy, end to end with xdotool:
#    `--help` typed in a console prints there; the first start shows the
#    start-up dialog; "(no sound)" and Enter show the device; `1` changes
#    the face; Esc ends; Tamarind50.ini beside it then holds the settings,
#    the registry nothing.
# 3. The keys through Windows' virtual-key codes: digits and letters by
#    their codes whatever character they give, the keypad never; the same
#    copy without portable.txt, so with its settings in the registry.
# 4. Names beyond ASCII: the zip unpacked below a folder with accented,
#    Cyrillic and CJK letters shows the whole face; a skin whose folder and
#    picture names have such letters loads from a Config.ini saved in each
#    encoding Windows editors save; a recording is written to such a name.
# 5. The installer, silent: the files, the Start-menu shortcut and the
#    entry in "Installed apps"; the program started by the shortcut;
#    installing again; the silent uninstall, which leaves the settings, and
#    the one that removes them too.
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

# ---- 0. the programs' headers and resources ---------------------------------------
subsystem() {
  x86_64-w64-mingw32-objdump -p "$build/app/$1" | awk '$1 == "Subsystem" { print $2 }'
}
[ "$(subsystem tamarind.exe)" = 00000002 ] ||
  fail "tamarind.exe is not a GUI program: Subsystem $(subsystem tamarind.exe)"
[ "$(subsystem tamarind-device.exe)" = 00000003 ] ||
  fail "tamarind-device.exe is not a console program: Subsystem $(subsystem tamarind-device.exe)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
# The version resource's texts, as UTF-16 strings.
version_texts() {
  wrestool -x --raw -t 16 "$build/app/$1" | strings -el
}
for program in tamarind.exe tamarind-device.exe; do
  texts=$(version_texts "$program")
  for want in ProductName Tamarind FileDescription LegalCopyright "$version" "$program"; do
    grep -qxF -- "$want" <<<"$texts" || fail "$program: no '$want' in its version resource:
$texts"
  done
done
# The icon: every size from 16 to 256 pixels, in one icon group.
wrestool -x -t 14 "$build/app/tamarind.exe" >"$work/tamarind.ico"
icons=$(icotool -l "$work/tamarind.ico" 2>&1)
for size in 16 24 32 48 256; do
  grep -q -- "--width=$size --height=$size" <<<"$icons" || fail "tamarind.exe: no ${size}px icon:
$icons"
done
manifest=$(wrestool -x --raw -t 24 "$build/app/tamarind.exe")
for want in '>PerMonitorV2<' 'Microsoft.Windows.Common-Controls' \
            '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>UTF-8</activeCodePage>'; do
  grep -qF -- "$want" <<<"$manifest" || fail "tamarind.exe: no $want in its manifest"
done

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
zip=$build/tamarind-$version-windows-x86_64.zip
mkdir "$work/unzipped"
(cd "$work/unzipped" && cmake -E tar xf "$zip")
run=$work/unzipped/Tamarind
wine reg delete 'HKCU\Software\Corvenna' /f >/dev/null 2>&1 || true
[ -f "$run/portable.txt" ] && [ ! -s "$run/portable.txt" ] || fail "the zip holds no empty portable.txt"

# What the Windows console shows of a command typed there: Wine's console
# draws its text with escape sequences and cursor moves in place of blanks,
# so the text is compared without either. (Wine hands a program of the
# desktop the console of the cmd that starts it, where Windows hands it
# none: the help reaching the console here does not show the attach.)
console_text() {
  (cd "$1" && script -qec "timeout 60 wine cmd /c $2" /dev/null </dev/null) |
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d ' \r\n'
}
echo "windows-test: tamarind.exe --help in a console"
help=$(console_text "$run" "tamarind.exe --help")
ini_shown=$(winepath -w "$run/Tamarind50.ini" | tr -d ' \r\n')
grep -qF 'usage:tamarind[--help][--version]' <<<"$help" ||
  fail "tamarind.exe --help printed no help in the console: $help"
grep -qF "settings,highscores$ini_shown" <<<"$help" ||
  fail "--help does not name the portable copy's $ini_shown: $help"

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
# A portable copy: everything in Tamarind50.ini beside it, nothing in the
# registry.
for name in SoundMode SplashScreen Key1 Key2 Key3 Key4 Key5; do
  grep -q "^$name=" "$run/Tamarind50.ini" 2>/dev/null ||
    fail "Tamarind50.ini holds no $name: $(cat "$run/Tamarind50.ini" 2>&1)"
done
if wine reg query 'HKCU\Software\Corvenna' >/dev/null 2>&1; then
  fail "the portable copy wrote to the registry:
$(wine reg query 'HKCU\Software\Corvenna' /s | tr -d '\r')"
fi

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
# Without portable.txt the same copy keeps its settings in the registry.
rm "$run/portable.txt" "$run/Tamarind50.ini"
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
# Written back by the program at each start.
for name in Key2 Key3 Key4 Key5; do
  [ -n "$(registry_text "$name")" ] || fail "the registry holds no text for $name:
$(registry)"
done
[ ! -e "$run/Tamarind50.ini" ] || fail "without portable.txt the copy wrote Tamarind50.ini"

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

# ---- 5. the installer ---------------------------------------------------------------
echo "windows-test: the installer"
setup=$build/tamarind-$version-setup.exe
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamarind'
folder_of() {
  wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}
install_shown="$(folder_of LOCALAPPDATA)\Programs\Tamarind"
installed=$(winepath -u "$install_shown")
shortcut=$(winepath -u "$(folder_of APPDATA)\Microsoft\Windows\Start Menu\Programs\Tamarind.lnk")
# Whether a line of standard input ends with the text (taken literally).
line_ends_with() {
  want=$1 awk 'BEGIN { w = ENVIRON["want"] }
    length($0) >= length(w) && substr($0, length($0) - length(w) + 1) == w { found = 1 }
    END { exit !found }'
}
# A silent installer or uninstaller hands over to a process of its own:
# done once every process of the prefix has ended.
silently() {
  timeout 120 wine "$@" >/dev/null 2>&1 || fail "$* failed"
  timeout 120 wineserver -w || true
}
uninstall_entry() {
  wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}

silently "$setup" /S
for file in tamarind.exe tamarind-device.exe Config.ini Graphics/Skin Sound/Start.wav Readme.txt \
            Readme-Windows.txt platforms/qwindows.dll uninstall.exe; do
  [ -e "$installed/$file" ] || fail "the installer put no $file into $install_shown"
done
[ ! -e "$installed/portable.txt" ] || fail "the installed copy is a portable one"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
# The shortcut's target and working folder, UTF-16 strings in the link.
strings -el "$shortcut" 2>/dev/null | line_ends_with "$install_shown\tamarind.exe" ||
  fail "the shortcut does not start $install_shown\tamarind.exe"
strings -el "$shortcut" 2>/dev/null | line_ends_with "$install_shown" ||
  fail "the shortcut's working folder is not $install_shown"
entry_cases=(
  "DisplayName|Tamarind"
  "DisplayVersion|$version"
  "Publisher|The Tamarind developers"
  "DisplayIcon|$install_shown\tamarind.exe,0"
  "UninstallString|\"$install_shown\uninstall.exe\""
  "QuietUninstallString|\"$install_shown\uninstall.exe\" /S"
)
for case in "${entry_cases[@]}"; do
  IFS='|' read -r name want <<<"$case"
  got=$(uninstall_entry "$name")
  [ "$got" = "$want" ] || fail "the Uninstall entry's $name is '$got', not '$want'"
done
size=$(uninstall_entry EstimatedSize)
[ $((size)) -gt 10000 ] || fail "the Uninstall entry's EstimatedSize is '$size' KiB"

echo "windows-test: the program from the Start-menu shortcut"
set_text SplashScreen 0
set_text SoundMode 2
set_text Key1 2
# `start` opens the link as the Explorer would and returns at once; the
# program has ended when every process of the prefix has.
(cd /tmp && wine start "$(winepath -w "$shortcut")" && exec wineserver -w) >"$work/program.log" 2>&1 &
program_pid=$!
if ! device_shown; then
  fail "the shortcut started no device window"
  cat "$work/program.log"
  stop_program
else
  changed=$(changed_by 1)
  [ "$changed" -gt 1000 ] || fail "from the shortcut: 1 changed $changed pixels of the face"
  escape_ends "from the shortcut"
fi
timeout 60 wineserver -w || true

# Installing again replaces the files.
echo "changed by hand" >"$installed/Readme.txt"
silently "$setup" /S
cmp -s "$installed/Readme.txt" "$build/app/Readme.txt" ||
  fail "installing again did not replace Readme.txt"

echo "windows-test: the silent uninstall"
silently "$installed/uninstall.exe" /S
[ ! -e "$installed" ] || fail "the uninstall left $(cd "$installed" && find . | head)"
[ ! -e "$shortcut" ] || fail "the uninstall left the Start-menu shortcut"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstall left its entry"
[ "$(registry_text SoundMode)" = 2 ] && [ "$(registry_text Key1)" = 2 ] ||
  fail "the uninstall did not keep the settings: $(registry)"
silently "$setup" /S
silently "$installed/uninstall.exe" /S /REMOVESETTINGS
! wine reg query "$key" >/dev/null 2>&1 || fail "/REMOVESETTINGS left the settings: $(registry)"
[ ! -e "$installed" ] || fail "the second uninstall left $installed"

if [ "$failures" -gt 0 ]; then
  echo "windows-test: $failures failure(s)"
  exit 1
fi
echo "windows-test: all passed"
