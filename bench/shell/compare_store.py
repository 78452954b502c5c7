#!/usr/bin/env python3
"""The settings store's figures, two builds side by side.

    bench/shell/compare_store.py REFERENCE CANDIDATE [ROUNDS]

REFERENCE and CANDIDATE are two builds of tamarind-bench-store (for example
one of main and one of a branch, both from the same bench source). They run
in turn, ROUNDS times each (default 5), interleaved so that the machine's
ups and downs fall on both alike; the table shows each benchmark's median
per build and the candidate's time as a ratio of the reference's. Each run
works in a temporary folder under TMPDIR, so the filesystem there decides
the cost of a flushed write.
"""

import csv
import io
import statistics
import subprocess
import sys


def run(binary):
    out = subprocess.run([binary, "--benchmark_format=csv"], check=True,
                         capture_output=True, text=True).stdout
    rows = csv.DictReader(io.StringIO(out[out.index("name,"):]))
    return {row["name"]: (float(row["real_time"]), row["time_unit"]) for row in rows}


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    reference, candidate = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    times = {reference: {}, candidate: {}}
    units = {}
    for _ in range(rounds):
        for binary in (reference, candidate):
            for name, (value, unit) in run(binary).items():
                times[binary].setdefault(name, []).append(value)
                units[name] = unit
    print(f"medians of {rounds} interleaved runs")
    print(f"{'benchmark':<44} {'reference':>14} {'candidate':>14} {'ratio':>7}")
    for name in times[reference]:
        if name not in times[candidate]:
            continue
        ref = statistics.median(times[reference][name])
        cand = statistics.median(times[candidate][name])
        unit = units[name]
        print(f"{name:<44} {ref:>11.3f} {unit:<2} {cand:>11.3f} {unit:<2} {cand / ref:>7.2f}")


if __name__ == "__main__":
    main()
