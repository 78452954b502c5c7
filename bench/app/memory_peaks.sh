#!/usr/bin/env bash
# The peak memory (maximum resident set) of the program meeting large
# outside files, each program given side by side (for example a build of
# the previous version and this one), the runs interleaved:
#
#   bench/app/memory_peaks.sh [PROGRAM...]     default: build/app/tamarind
#
# With two programs the last column is the first one's peak over the second's.
#
#   config    a Config.ini of 256 MiB (the shipped one and comment lines)
#   replay    --replay with a script of 64 MiB of "face" lines
#   pictures  85 elements naming one 8192 x 8192 32-bit bitmap (256 MiB)
#
# Each program runs under a private Xvfb for SECONDS (default 15), then is
# ended; what it holds by then is its peak. The files (about 600 MiB, the
# bitmap sparse) go to a temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."
programs=("${@:-build/app/tamarind}")
seconds=${SECONDS_EACH:-15}
work=$(mktemp -d /tmp/tamarind-memory-XXXXXX)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT

app=$(dirname "${programs[-1]}")
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME/Corvenna"
printf '[General]\nFullscreenMode=0\nSoundMode=2\nSplashScreen=0\n' \
    >"$XDG_CONFIG_HOME/Corvenna/Tamarind50.conf"

# config: the shipped skin whose Config.ini ends in 256 MiB of comments.
mkdir -p "$work/config_skin"
cp -r "$app/Graphics" "$work/config_skin/"
cp "$app/Config.ini" "$work/config_skin/Config.ini"
python3 - "$work/config_skin/Config.ini" <<'PY'
import sys
line = b"; " + b"x" * 61 + b"\n"
with open(sys.argv[1], "ab") as f:
    block = line * (1 << 14)
    for _ in range(256):
        f.write(block)
PY

# replay: the play line and 64 MiB of "face" lines.
python3 - "$work/face.script" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"play\n")
    block = b"face\n" * (1 << 16)
    for _ in range((64 << 20) // len(block)):
        f.write(block)
PY

# pictures: every element names one large bitmap (sparse: all black).
mkdir -p "$work/picture_skin"
cp -r "$app/Graphics" "$work/picture_skin/"
sed 's/^Filename=.*/Filename=big.bmp/' "$app/Config.ini" >"$work/picture_skin/Config.ini"
python3 - "$work/picture_skin/Graphics/Skin/big.bmp" <<'PY'
import struct, sys
w = h = 8192
data = w * h * 4
with open(sys.argv[1], "wb") as f:
    f.write(b"BM" + struct.pack("<IHHI", 54 + data, 0, 0, 54))
    f.write(struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, data, 2835, 2835, 0, 0))
    f.truncate(54 + data)
PY

peak_mib() {  # PROGRAM ARGS...: the peak in MiB
    /usr/bin/time -o "$work/time" -f '%M' timeout -s TERM "$seconds" "$@" >/dev/null 2>&1 || true
    echo $(($(tail -1 "$work/time") / 1024))
}

declare -A args=(
    [config]="--skin $work/config_skin"
    [replay]="--replay $work/face.script"
    [pictures]="--skin $work/picture_skin"
)
for i in "${!programs[@]}"; do echo "program $((i + 1)): ${programs[i]}"; done
printf '%-10s' case
for i in "${!programs[@]}"; do printf ' %10s' "program $((i + 1))"; done
[ ${#programs[@]} -eq 2 ] && printf ' %8s' ratio
echo
for name in config replay pictures; do
    printf '%-10s' "$name"
    figures=()
    for p in "${programs[@]}"; do
        # shellcheck disable=SC2086 # the arguments are words
        figures+=("$(peak_mib "$p" ${args[$name]})")
        printf ' %6s MiB' "${figures[-1]}"
    done
    if [ ${#figures[@]} -eq 2 ]; then
        awk -v a="${figures[0]}" -v b="${figures[1]}" 'BEGIN { printf " %7.2fx", a / b }'
    fi
    echo
done
