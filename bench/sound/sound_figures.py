#!/usr/bin/env python3
"""Sound figures, side by side with the idle reference, from one interleaved run.

  sound_figures.py TAMARIND MINIMAL_QT EFFECT_PROBE [--tools DIR] [--seconds 20] [--rounds N] [--quick]

Idle CPU (program + sound server, over --seconds after 5 s of quiet, one
interleaved round per --rounds): tamarind windowed in the time of day with
sound on ("Microsoft DirectSound"), on a private PulseAudio (bare and with
module-suspend-on-idle), on a private PipeWire stack (pipewire-pulse), and on
SDL's dummy driver (no server); the reference is the minimal Qt program with
one 500 ms timer, alone.

With effect_probe (the sound library as the program uses it, playing the
shortest shipped effect): latency from the play request to the server
taking the first samples for the first effect after the start, after 10 s
and 60 s of quiet, and in a burst of one effect every 500 ms; CPU of probe +
server during that burst and in the quiet after it; the length heard of the
effect. On PulseAudio the render-time shim with its rewind fix measures the
latency and its dump the length; on PipeWire the passive capture of the null
sink's monitor does both (its times exclude any device buffer after the sink).

--tools names the measuring tools (server.sh, shim.c, pipewire/stack.sh,
pipewire/rec.c); without them only the SDL dummy driver and the reference are
measured. --quick leaves out the 60 s quiet. Prints figures, always exits 0.
"""

import argparse
import array
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave
from pathlib import Path

THRESHOLD = 500


def say(*args):
    print(*args, flush=True)


def free_display():
    for n in range(90, 160):
        if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
            return n
    return None


def cpu_ns(pid):
    total = 0
    try:
        for task in Path(f"/proc/{pid}/task").iterdir():
            try:
                total += int((task / "schedstat").read_text().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        pass
    return total


def percentile(values, p):
    v = sorted(values)
    k = (len(v) - 1) * p / 100
    f = int(k)
    c = min(f + 1, len(v) - 1)
    return v[f] + (v[c] - v[f]) * (k - f)


def stop(proc):
    if proc and proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def kill_pids(pids):
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for pid in pids:
        for _ in range(100):
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)


class PulseAudio:
    """A private PulseAudio with a null sink, by the tools' server.sh."""

    def __init__(self, tools, work, *options):
        self.dir = Path(work)
        self.tools = tools
        subprocess.run([str(tools / "server.sh"), "start", str(self.dir), *options],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        self.pids = [int((self.dir / "pulse.pid").read_text())]
        self.env = {"PULSE_SERVER": f"unix:{self.dir}/pulse.sock"}

    def onsets(self):
        return onsets_of(self.dir / "shim.log")

    def close(self):
        subprocess.run([str(self.tools / "server.sh"), "stop", str(self.dir)],
                       stdout=subprocess.DEVNULL, check=False)


class PipeWire:
    """A private PipeWire + WirePlumber + pipewire-pulse, by the tools' stack.sh."""

    def __init__(self, tools, work, record=False):
        self.dir = Path(work)
        self.rec = None
        self.stack = subprocess.Popen(["setsid", "dbus-run-session", "--", str(tools / "pipewire" / "stack.sh"),
                                       str(self.dir)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rt = self.dir / "rt"
        self.env = {"XDG_RUNTIME_DIR": str(rt), "PULSE_SERVER": f"unix:{rt}/pulse/native"}
        env = dict(os.environ, **self.env)
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=nullsink"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["pactl", "set-default-sink", "nullsink"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        self.pids = [int((self.dir / f"{n}.pid").read_text()) for n in ("pw", "wp", "pwp")]
        if record:
            binary = self.dir / "rec"
            subprocess.run(f"gcc -O2 -o {binary} {tools}/pipewire/rec.c "
                           "$(pkg-config --cflags --libs libpipewire-0.3)", shell=True, check=True,
                           stderr=subprocess.DEVNULL)
            self.rec = subprocess.Popen([str(binary), "nullsink", str(self.dir / "rec.log"), "1"],
                                        env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)

    def onsets(self):
        return onsets_of(self.dir / "rec.log")

    def close(self):
        stop(self.rec)
        kill_pids(list(reversed(self.pids)))
        stop(self.stack)


def onsets_of(log):
    if not log.exists():
        return []
    return sorted(int(line.split()[1]) for line in log.read_text().splitlines() if line.startswith("ONSET"))


class Xvfb:
    def __init__(self):
        n = free_display()
        self.proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.display = f":{n}"
        for _ in range(200):
            if Path(f"/tmp/.X11-unix/X{n}").exists():
                break
            time.sleep(0.05)

    def close(self):
        stop(self.proc)


def start_window(argv, env, cwd, display):
    proc = subprocess.Popen(argv, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid)],
                          env={"DISPLAY": display, "PATH": os.environ["PATH"]},
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return proc
        time.sleep(0.05)
    return proc


def idle_cpu(name, argv, cwd, display, scratch, extra_env, server_pids, seconds, key=None):
    config = Path(scratch, "config-" + name.replace(" ", "_"))
    (config / "Corvenna").mkdir(parents=True, exist_ok=True)
    (config / "Corvenna" / "Tamarind50.conf").write_text(
        "[General]\nFullscreenMode=0\nSoundMode=0\nSplashScreen=0\n")
    env = {k: v for k, v in os.environ.items()
           if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_AUDIODRIVER", "PULSE_SERVER")}
    env.update(DISPLAY=display, XDG_CONFIG_HOME=str(config))
    env.update(extra_env)
    proc = start_window(argv, env, cwd, display)
    if key:
        subprocess.run(["xdotool", "key", key], env={"DISPLAY": display, "PATH": os.environ["PATH"]})
    time.sleep(5)
    pids = [proc.pid] + server_pids
    c0 = [cpu_ns(p) for p in pids]
    t0 = time.monotonic_ns()
    time.sleep(seconds)
    c1 = [cpu_ns(p) for p in pids]
    t1 = time.monotonic_ns()
    alive = proc.poll() is None
    stop(proc)
    if not alive:
        return None
    program = 100 * (c1[0] - c0[0]) / (t1 - t0)
    server = 100 * (sum(c1[1:]) - sum(c0[1:])) / (t1 - t0)
    return program, server


def effect_length_ms(path):
    with wave.open(str(path)) as w:
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    x = struct.unpack(f"<{len(data) // 2}h", data)
    loud = [i for i, v in enumerate(x) if abs(v) > THRESHOLD]
    return 1000 * (loud[-1] - loud[0] + 1) / rate


def heard_lengths_pulse(dump, rate=44100):
    """Lengths of the sounds in the shim's dump of rendered audio (rewinds overwrite)."""
    if not dump.exists():
        return []
    raw = dump.read_bytes()
    blocks, at, end = [], 0, 0
    while at + 16 <= len(raw):
        pos, frames = struct.unpack_from("<qq", raw, at)
        blocks.append((pos, at + 16, frames))
        end = max(end, pos + frames)
        at += 16 + 2 * frames
    timeline = array.array("h", bytes(2 * end))
    for pos, offset, frames in blocks:
        if pos >= 0:
            timeline[pos:pos + frames] = array.array("h", raw[offset:offset + 2 * frames])
    lengths, begin, last = [], None, None
    gap = rate // 50
    for pos, v in enumerate(timeline):
        if v > THRESHOLD or v < -THRESHOLD:
            if begin is None:
                begin = pos
            elif pos - last > gap:
                lengths.append(1000 * (last - begin + 1) / rate)
                begin = pos
            last = pos
    if begin is not None:
        lengths.append(1000 * (last - begin + 1) / rate)
    return lengths


def heard_lengths_pipewire(log):
    lengths, begin = [], None
    for line in log.read_text().splitlines() if log.exists() else []:
        parts = line.split()
        if parts[0] == "ONSET":
            begin = int(parts[1])
        elif parts[0] == "END" and begin is not None:
            lengths.append((int(parts[1]) - begin) / 1e6)
            begin = None
    return lengths


def latencies(reqlog, onsets):
    reqs = [(int(p[1]), p[2], float(p[3])) for p in (l.split() for l in reqlog.read_text().splitlines())
            if p and p[0] == "REQ"]
    rows = []
    for k, (t, tag, call) in enumerate(reqs):
        following = reqs[k + 1][0] if k + 1 < len(reqs) else t + 5 * 10 ** 9
        later = [o for o in onsets if t <= o < following]
        rows.append((tag, (later[0] - t) / 1e6 if later else None, call))
    return rows


def probe_run(probe, effect, server, quick, work):
    reqlog = Path(work, "req.log")
    steps = ["wait:1", "play:open", "wait:0.5", "output", "wait:10", "play:s10"]
    steps += ["wait:10"] if quick else ["wait:60", "play:s60"]
    steps += ["wait:3", "cpu:burst", "burst:40:500:burst", "cpu:-", "wait:5", "cpu:quiet", "wait:20", "cpu:-"]
    env = {k: v for k, v in os.environ.items() if k not in ("SDL_AUDIODRIVER", "PULSE_SERVER")}
    env.update(server.env)
    out = subprocess.run([str(probe), str(effect), str(reqlog), ",".join(map(str, server.pids)), *steps],
                         env=env, capture_output=True, text=True).stdout
    cpu, output = {}, ""
    for line in out.splitlines():
        p = line.split()
        if p[0] == "CPU":
            cpu[p[1]] = 100 * (int(p[2]) + int(p[3])) / int(p[4])
        elif p[0] == "OUTPUT":
            output = " ".join(p[1:])
    return latencies(reqlog, server.onsets()), cpu, output


def report_latency(name, rows, cpu, output, heard, effect_ms):
    say(f"\n{name} (output: {output or '?'})")
    found = [r for r in rows if r[1] is not None]
    missing = len(rows) - len(found)
    for tag in ("open", "s10", "s60", "burst"):
        v = [r[1] for r in found if r[0] == tag]
        if v:
            say(f"  {tag:>5}: n={len(v):3d}  median {statistics.median(v):6.1f} ms  p99 {percentile(v, 99):6.1f}"
                f"  max {max(v):6.1f}")
    if found:
        v = [r[1] for r in found]
        say(f"    all: n={len(v):3d}  median {statistics.median(v):6.1f} ms  p99 {percentile(v, 99):6.1f}"
            f"  max {max(v):6.1f}   (goal: median <= 20, p99 <= 30)")
    if missing:
        say(f"  {missing} play(s) with no onset heard")
    say(f"  play call: max {max(r[2] for r in rows):.3f} ms")
    for span, label in (("burst", "one effect every 500 ms"), ("quiet", "quiet after the burst")):
        if span in cpu:
            say(f"  CPU, probe + server, {label}: {cpu[span]:.3f} %")
    if heard:
        say(f"  length heard: {min(heard):.1f}-{max(heard):.1f} ms over {len(heard)} plays "
            f"(file: {effect_ms:.1f} ms)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tamarind")
    ap.add_argument("minimal_qt")
    ap.add_argument("probe")
    ap.add_argument("--tools", type=Path)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--rounds", type=int, default=1)
    ap.add_argument("--quick", action="store_true")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            say(f"sound-figures: skipped: {tool} is not installed")
            return
    tools = args.tools if args.tools and (args.tools / "server.sh").exists() else None
    have_pw = tools and all(shutil.which(p) for p in ("pipewire", "wireplumber", "pipewire-pulse", "dbus-run-session"))
    app = Path(args.tamarind).resolve().parent
    sounds = sorted(app.glob("Sound/*.wav"), key=lambda p: wave.open(str(p)).getnframes())
    shortest = sounds[0]

    scratch = tempfile.mkdtemp(prefix="tamarind-sound-")
    x = Xvfb()
    try:
        say(f"Idle CPU, % of one core over {args.seconds:.0f} s after 5 s of quiet, {os.cpu_count()} cores, "
            f"Xvfb {x.display}; tamarind windowed in the time of day, sound on:")
        setups = [("reference: minimal Qt, 500 ms timer", None)]
        if tools:
            setups += [("tamarind, PulseAudio", ()), ("tamarind, PulseAudio + suspend-on-idle", ("suspend",))]
        if have_pw:
            setups += [("tamarind, PipeWire (pipewire-pulse)", "pipewire"),
                       ("  (the PipeWire stack beside the reference)", "pipewire-alone")]
        setups += [("tamarind, SDL dummy driver", "dummy")]
        results = {name: [] for name, _ in setups}
        for r in range(args.rounds):
            for name, kind in setups:
                work = Path(scratch, f"idle{r}-{len(results[name])}-{abs(hash(name))}")
                server = None
                env = {}
                if kind is None or kind == "pipewire-alone":
                    argv, cwd, key = [args.minimal_qt], scratch, None
                    if kind:
                        server = PipeWire(tools, work)
                        env.update(server.env)
                else:
                    argv, cwd, key = [args.tamarind], str(app), "1"
                    if kind == "dummy":
                        env["SDL_AUDIODRIVER"] = "dummy"
                    elif kind == "pipewire":
                        server = PipeWire(tools, work)
                    else:
                        server = PulseAudio(tools, work, *kind)
                    if server:
                        env.update(server.env)
                try:
                    got = idle_cpu(name, argv, cwd, x.display, scratch, env, server.pids if server else [],
                                   args.seconds, key)
                finally:
                    if server:
                        server.close()
                if got:
                    results[name].append(got)
        reference = statistics.median(p + s for p, s in results[setups[0][0]]) if results[setups[0][0]] else None
        for name, _ in setups:
            runs = results[name]
            if not runs:
                say(f"  {name:44s} (ended early)")
                continue
            program = statistics.median(p for p, _ in runs)
            server = statistics.median(s for _, s in runs)
            ratio = f"{(program + server) / reference:5.2f}x the reference" if reference else ""
            say(f"  {name:44s} {program + server:7.3f} %  (program {program:.3f}, server {server:.3f})  {ratio}")
        say("  goal: program + server <= 2x the reference")
    finally:
        x.close()

    if not tools:
        say("\nLatency, CPU while playing and length heard need --tools (the pulse-latency tools).")
        shutil.rmtree(scratch, ignore_errors=True)
        return
    effect_ms = effect_length_ms(shortest)
    say(f"\nEffect: {shortest.name} ({effect_ms:.1f} ms of sound), request to the server taking its first samples:")
    rows, cpu, output, heard = [], {}, "", []
    for r in range(args.rounds):
        work = Path(scratch, f"pa{r}")
        work.mkdir()
        os.environ["SHIM_DUMP"] = str(work / "dump.raw")
        server = PulseAudio(tools, work, "shim", "fix")
        del os.environ["SHIM_DUMP"]
        try:
            got, cpu, output = probe_run(args.probe, shortest, server, args.quick, work)
            rows += got
        finally:
            server.close()
        heard += heard_lengths_pulse(work / "dump.raw")
    report_latency("PulseAudio 16.1, null sink, shim with the rewind fix", rows, cpu, output, heard, effect_ms)
    if have_pw:
        rows, heard = [], []
        for r in range(args.rounds):
            server = PipeWire(tools, Path(scratch, f"pw{r}"), record=True)
            try:
                got, cpu, output = probe_run(args.probe, shortest, server, args.quick, Path(scratch, f"pw{r}"))
                rows += got
            finally:
                server.close()
            heard += heard_lengths_pipewire(Path(scratch, f"pw{r}", "rec.log"))
        report_latency("PipeWire through pipewire-pulse, null sink, passive capture of its monitor",
                       rows, cpu, output, heard, effect_ms)
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
