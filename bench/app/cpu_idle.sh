#!/bin/bash
# CPU use over a span of quiet running, under a private Xvfb server:
#   tamarind windowed in the time-of-day mode with sound on (the start-up
#   dialog off, GAME A pressed once after the start), and a minimal Qt
#   Widgets program with one 500 ms timer and a small repaint as the
#   reference.
# Prints figures and always exits 0. CPU_IDLE_SECONDS sets the span (30);
# CPU_IDLE_AUDIO the SDL audio driver (dummy; a name SDL does not know, such
# as "none", runs the program without an audio device); CPU_IDLE_COMPARE
# another build of tamarind, measured the same way after the first;
# CPU_IDLE_WATCH=N N rounds of the program as it is and of the program
# watching a copy of its skin (--skin COPY --watch), interleaved, with the
# ratio of the two.
# The build writes this script as build/bench/cpu-idle with the paths below
# filled in; by hand: cpu_idle.sh PROGRAM REFERENCE.

set -u
program=${1:-@TAMARIND_PROGRAM@}
reference=${2:-@MINIMAL_QT_PROGRAM@}
span=${CPU_IDLE_SECONDS:-30}

say() { echo "cpu-idle: $*"; }

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { say "skipped: $tool is not installed"; exit 0; }
done
for binary in "$program" "$reference"; do
    [ -x "$binary" ] || { say "skipped: $binary is not built"; exit 0; }
done

server=
children=()
scratch=$(mktemp -d)
cleanup() {
    for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    [ -n "$server" ] && { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    rm -rf "$scratch"
}
trap cleanup EXIT

# The first free display from :90 that this server really holds.
display=
for n in $(seq 90 159); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 200); do
        kill -0 "$server" 2>/dev/null || break
        if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$server" ]; then
            display=":$n"
            break
        fi
        sleep 0.05
    done
    [ -n "$display" ] && break
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; server=
done
[ -n "$display" ] || { say "skipped: no Xvfb server could be started"; exit 0; }

# Nanoseconds on the CPU of a whole process, threads that have ended
# included: the kernel's process CPU clock (clock id -(pid + 1) * 8 + 2),
# read through Python; ticks of /proc/PID/stat (also counting ended
# threads, but in steps of 1/CLK_TCK) where Python is missing.
cpu_ns() {
    if command -v python3 >/dev/null; then
        python3 -c 'import sys, time; p = int(sys.argv[1]); print(time.clock_gettime_ns((~p << 3) | 2))' \
            "$1" 2>/dev/null && return
    fi
    local fields
    read -r -a fields < <(sed 's/.*) //' /proc/"$1"/stat)
    echo $(( (fields[11] + fields[12]) * 1000000000 / $(getconf CLK_TCK) ))
}
main_ns() { read -r ns _ </proc/"$1"/task/"$1"/schedstat 2>/dev/null && echo "$ns" || echo 0; }
# "TID SWITCHES" for every living thread: its voluntary context switches,
# that is the times it went to sleep and was woken again.
thread_switches() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "${t##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null || echo 0)"
    done
}

# Starts a program on the server and waits for its window; sets started.
started=
start() {
    local dir=$1; shift
    (cd "$dir" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
        XDG_CONFIG_HOME="$scratch/config" SDL_AUDIODRIVER="${CPU_IDLE_AUDIO:-dummy}" "$@" >"$scratch/log" 2>&1) &
    started=$!
    children+=("$started")
    for _ in $(seq 200); do
        DISPLAY=$display xdotool search --onlyvisible --pid "$started" >/dev/null 2>&1 && return
        sleep 0.05
    done
    say "no window of $* appeared"
}

# Wake-ups are counted per thread: a thread that ends during the span keeps
# what it did before it (not seen) out of the figure, a thread that begins
# counts from zero; how many ended is printed.
measure() {
    local name=$1 pid=$2
    local t0 c0 m0 t1 c1 m1 tid n
    local -A before=()
    t0=$(date +%s%N); c0=$(cpu_ns "$pid"); m0=$(main_ns "$pid")
    while read -r tid n; do before[$tid]=$n; done < <(thread_switches "$pid")
    sleep "$span"
    t1=$(date +%s%N); c1=$(cpu_ns "$pid"); m1=$(main_ns "$pid")
    local woken=0 ended=${#before[@]}
    while read -r tid n; do
        [ -n "${before[$tid]+set}" ] && ended=$((ended - 1))
        woken=$((woken + n - ${before[$tid]:-0}))
    done < <(thread_switches "$pid")
    if ! kill -0 "$pid" 2>/dev/null; then
        say "$name: ended during the measurement; its output:"
        cat "$scratch/log"
        return
    fi
    last_ns=$((c1 - c0))
    last_span=$((t1 - t0))
    awk -v n="$name" -v c=$((c1 - c0)) -v m=$((m1 - m0)) -v s="$woken" -v t=$((t1 - t0)) -v e="$ended" \
        'BEGIN { printf "%-34s %7.3f %% of one core (main thread %.3f %%), %.1f wake-ups/s over %.0f s%s\n",
                 n, 100 * c / t, 100 * m / t, s * 1e9 / t, t / 1e9,
                 (e > 0 ? sprintf(" (%d threads ended)", e) : "") }'
}

mkdir -p "$scratch/config/Corvenna"
# The start-up dialog off and a driver chosen: the device comes up with
# sound on, windowed.
printf '[General]\nFullscreenMode=0\nSplashScreen=0\nSoundMode=0\n' \
    >"$scratch/config/Corvenna/Tamarind50.conf"

# A build of the program in the time of day: NAME BINARY [ARGUMENTS].
measure_device() {
    local name=$1 binary=$2
    shift 2
    start "$(dirname "$binary")" "$binary" "$@"
    local window
    window=$(DISPLAY=$display xdotool search --onlyvisible --pid "$started" 2>/dev/null | head -1)
    if [ "$(DISPLAY=$display xdotool getwindowname "$window" 2>/dev/null)" != "Tamarind" ]; then
        say "the device window of $binary did not come up; its output:"
        cat "$scratch/log"
        return 1
    fi
    DISPLAY=$display xdotool key 1    # power-on picture -> time of day
    sleep 2
    measure "$name" "$started"
    kill "$started" 2>/dev/null
    wait "$started" 2>/dev/null
    return 0
}

echo "CPU use while idle, Xvfb $display, $(nproc) cores, $span s each:"
if [ -n "${CPU_IDLE_WATCH:-}" ]; then
    skin=$scratch/skin
    mkdir -p "$skin"
    for part in Config.ini Graphics Sound; do cp -r "$(dirname "$program")/$part" "$skin/"; done
    plain_ns=0 plain_span=0 watch_ns=0 watch_span=0
    for round in $(seq "$CPU_IDLE_WATCH"); do
        measure_device "tamarind, round $round" "$program" || exit 0
        plain_ns=$((plain_ns + last_ns)) plain_span=$((plain_span + last_span))
        measure_device "tamarind --skin COPY --watch, round $round" "$program" \
            --skin "$skin" --watch || exit 0
        watch_ns=$((watch_ns + last_ns)) watch_span=$((watch_span + last_span))
    done
    awk -v p="$plain_ns" -v ps="$plain_span" -v w="$watch_ns" -v ws="$watch_span" \
        'BEGIN { printf "all rounds: %.3f %% of one core without the watch, %.3f %% with it: %.2fx\n",
                 100 * p / ps, 100 * w / ws, (w / ws) / (p / ps) }'
    exit 0
fi
measure_device "tamarind (time of day, sound on)" "$program" || exit 0
# CPU_IDLE_COMPARE=OTHER/tamarind measures another build the same way next.
if [ -n "${CPU_IDLE_COMPARE:-}" ]; then
    measure_device "compared: $CPU_IDLE_COMPARE" "$CPU_IDLE_COMPARE"
fi

start "$scratch" "$reference"
sleep 2
measure "minimal Qt program (500 ms timer)" "$started"
exit 0
