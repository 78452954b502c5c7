#!/usr/bin/env python3
"""Start-up figures under a private Xvfb server.

Times from the start of a process to the end of its first painted frame
(the program prints it when TAMARIND_TRACE_START is set) and the peak
resident memory at that moment, for
  - tamarind on a first start: the start-up dialog's first frame;
  - tamarind with the dialog switched off and "(no sound)" stored: the
    device face's first frame;
  - a minimal Qt Widgets program that opens one window (the reference).
Prints medians over several runs and the goals; never fails on them.
Usage: startup.py TAMARIND MINIMAL_QT [RUNS]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path


def free_display():
    for n in range(90, 160):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    raise SystemExit("startup: no free X display")


def first_frame(argv, env, cwd):
    start = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, cwd=cwd, stderr=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, text=True)
    try:
        deadline = time.monotonic() + 20
        for line in proc.stderr:
            if line.startswith("first-frame "):
                _, _, ns, kib = line.split()
                return (int(ns) - start) / 1e6, int(kib)
            if time.monotonic() > deadline:
                break
        raise RuntimeError(f"no first frame from {argv[0]}")
    finally:
        proc.kill()
        proc.wait()


def decoded_skin_kib(app_dir):
    """What the shipped skin takes once decoded (32 bits a pixel)."""
    files = [str(p) for p in Path(app_dir, "Graphics").rglob("*") if p.is_file()]
    if not files or not shutil.which("identify"):
        return 0
    out = subprocess.run(["identify", "-format", "%w %h\n", *files],
                         capture_output=True, text=True).stdout
    return sum(int(w) * int(h) * 4 for w, h in (l.split() for l in out.split("\n") if l)) // 1024


def main():
    program, reference = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 10
    app_dir = str(Path(program).parent)
    n = free_display()
    server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not Path(f"/tmp/.X11-unix/X{n}").exists():
            time.sleep(0.05)
        base = dict(os.environ, DISPLAY=f":{n}", TAMARIND_TRACE_START="1",
                    SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb")
        base.pop("WAYLAND_DISPLAY", None)
        cases = {
            "tamarind, start-up dialog": "",
            "tamarind, dialog skipped": "[General]\nSplashScreen=0\nSoundMode=2\nFullscreenMode=0\n",
            "minimal Qt program": None,
        }
        results = {}
        for name, settings in cases.items():
            times, peaks = [], []
            for _ in range(runs):
                with tempfile.TemporaryDirectory() as home:
                    env = dict(base, XDG_CONFIG_HOME=home)
                    if settings:
                        Path(home, "Corvenna").mkdir()
                        Path(home, "Corvenna", "Tamarind50.conf").write_text(settings)
                    argv = [reference] if settings is None else [program]
                    ms, kib = first_frame(argv, env, app_dir)
                    times.append(ms)
                    peaks.append(kib)
            results[name] = (statistics.median(times), statistics.median(peaks))
            print(f"{name:28s} first frame after {results[name][0]:7.1f} ms, "
                  f"peak memory {results[name][1] / 1024:6.1f} MiB (median of {runs})")
        ref_ms, ref_kib = results["minimal Qt program"]
        skin = decoded_skin_kib(app_dir)
        print(f"decoded skin: {skin / 1024:.1f} MiB")
        for name in ("tamarind, start-up dialog", "tamarind, dialog skipped"):
            ms, kib = results[name]
            print(f"{name}: {ms / ref_ms:.2f} x the reference's time (goal 1.5), "
                  f"{kib / 1024:.1f} MiB against a budget of "
                  f"{(1.5 * ref_kib + skin) / 1024:.1f} MiB")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
