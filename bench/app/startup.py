#!/usr/bin/env python3
"""Start-up figures under a private Xvfb server (1920 x 1080).

For each case: the time from starting the process to the first painted
frame of one of its windows as the X server sees it (the first DAMAGE
report on a mapped window, taken by first-frame-watch), and the peak
resident memory of the process at that frame (it is stopped there and its
VmHWM read). The cases:
  - dialog skipped: the dialog switched off, "(no sound)" chosen, windowed;
    the settings a first start leaves behind (the five keys stored);
  - first-start dialog: an empty settings store, so the start-up dialog
    shows and the device is laid out fullscreen behind it (the default);
  - fullscreen 1920x1080: as the first case, but fullscreen;
  - the minimal Qt program of bench/app (one 200 x 100 window), the reference.
The cases run interleaved, one run of each in a rotating order per round,
so that a change in the machine's load touches them alike. Prints medians
and the ratios to the reference next to the goals; never fails on them.
With --compare OTHER, the three cases run for a second build too (another
run folder's tamarind, say an older one), in the same rounds.
Usage: startup.py TAMARIND MINIMAL_QT FIRST_FRAME_WATCH [ROUNDS] [--compare OTHER]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

KEYS = "Key1=2\nKey2=3\nKey3=4\nKey4=39\nKey5=40\n"
CASES = [
    ("dialog skipped", f"[General]\nSplashScreen=0\nSoundMode=2\nFullscreenMode=0\n{KEYS}"),
    ("first-start dialog", ""),
    ("fullscreen 1920x1080", f"[General]\nSplashScreen=0\nSoundMode=2\nFullscreenMode=1\n{KEYS}"),
    ("minimal Qt window", None),
]
REFERENCE = "minimal Qt window"
TIME_GOAL = 1.5
MEMORY_GOAL = (1.5, 12 * 1024)  # times the reference's KiB, plus KiB


def free_display():
    for n in range(90, 160):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise SystemExit("startup: no free X display")


def one_run(watch, argv, env, cwd, settings):
    with tempfile.TemporaryDirectory() as home:
        if settings:
            Path(home, "Corvenna").mkdir()
            Path(home, "Corvenna", "Tamarind50.conf").write_text(settings)
        out = subprocess.run([watch, *argv], env=dict(env, XDG_CONFIG_HOME=home), cwd=cwd,
                             capture_output=True, text=True, timeout=60).stdout.split()
    if len(out) < 3 or out[0] != "first-frame":
        raise RuntimeError(f"no first frame from {argv[0]}: {' '.join(out)}")
    return float(out[1]), int(out[2])


def main():
    args = sys.argv[1:]
    other = None
    if "--compare" in args:
        at = args.index("--compare")
        other = os.path.abspath(args[at + 1])
        del args[at:at + 2]
    program, reference, watch = (os.path.abspath(a) for a in args[0:3])
    rounds = int(args[3]) if len(args) > 3 else 20
    # Each case: its name, the program (None: the reference) and its settings.
    cases = [(name, None if settings is None else program, settings) for name, settings in CASES]
    if other:
        cases += [(f"{name} (compared)", other, settings)
                  for name, settings in CASES if settings is not None]
    n = free_display()
    server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not Path(f"/tmp/.X11-unix/X{n}").exists():
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=f":{n}", SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb")
        for name in ("WAYLAND_DISPLAY", "TAMARIND_TRACE_START"):
            env.pop(name, None)
        load_before = os.getloadavg()
        figures = {name: ([], []) for name, _, _ in cases}
        for r in range(rounds):
            for name, binary, settings in cases[r % len(cases):] + cases[:r % len(cases)]:
                argv = [binary or reference]
                ms, kib = one_run(watch, argv, env, str(Path(argv[0]).parent), settings)
                figures[name][0].append(ms)
                figures[name][1].append(kib)
        load_after = os.getloadavg()
    finally:
        server.kill()
        server.wait()

    med = {name: (statistics.median(t), statistics.median(k)) for name, (t, k) in figures.items()}
    ref_ms, ref_kib = med[REFERENCE]
    budget = MEMORY_GOAL[0] * ref_kib + MEMORY_GOAL[1]
    print(f"start-up to the first painted frame, medians of {rounds} interleaved runs; "
          f"load average {load_before[0]:.1f} before, {load_after[0]:.1f} after, {os.cpu_count()} cores")
    print(f"{'case':33s} {'first frame':>11s} {'(quartiles)':>15s} {'x ref':>6s}   "
          f"{'peak memory':>11s} {'x ref':>6s}")
    for name, _, _ in cases:
        times = sorted(figures[name][0])
        q = statistics.quantiles(times, n=4) if len(times) > 1 else [times[0]] * 3
        ms, kib = med[name]
        print(f"{name:33s} {ms:8.1f} ms {q[0]:6.1f}-{q[2]:6.1f} ms {ms / ref_ms:5.2f}x   "
              f"{kib / 1024:7.1f} MiB {kib / ref_kib:5.2f}x")
    print(f"goals: first frame <= {TIME_GOAL * ref_ms:.1f} ms ({TIME_GOAL}x the reference); "
          f"peak memory <= {budget / 1024:.1f} MiB (1.5x the reference + 12 MiB)")
    for name, _, _ in cases:
        if name == REFERENCE:
            continue
        ms, kib = med[name]
        verdict = lambda ok: "met" if ok else "missed"
        print(f"  {name:33s} time {verdict(ms <= TIME_GOAL * ref_ms)}, memory {verdict(kib <= budget)}")


if __name__ == "__main__":
    main()
