#!/usr/bin/env python3
"""Whole-process time and peak memory of kmcmp on a dense table, side by side
with a process that merely reads the file into one fresh buffer.

    process_bench.py BUILD_DIR [RUNS]

Each command runs RUNS times (default 7); the table gives the median wall time
and the largest peak resident memory (max RSS) of the runs."""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
kmcmp = os.path.join(build, "kmcmp")
work = tempfile.mkdtemp(prefix="kmtools-bench-")
table = os.path.join(work, "dense.cmp")
texts = os.path.join(work, "dense.txt")
count = "1600000"

subprocess.run([os.path.join(build, "make_sample_cmp"), "dense", table], check=True)
subprocess.run([kmcmp, "export", table, "--count", count, "-o", texts], check=True)
size = os.path.getsize(table)


def measure(args):
    times, peaks = [], []
    for _ in range(runs):
        start = time.perf_counter()
        child = subprocess.Popen(args, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        times.append(time.perf_counter() - start)
        peaks.append(usage.ru_maxrss * 1024)
        if status != 0:
            sys.exit(f"{args} failed with status {status}")
    return statistics.median(times), max(peaks)


commands = [
    ("read the file into one buffer (the floor)", [os.path.join(build, "bench", "read_file"), table]),
    ("kmcmp info", [kmcmp, "info", table, "--count", count]),
    ("kmcmp export", [kmcmp, "export", table, "--count", count, "-o", os.path.join(work, "out.txt")]),
    ("kmcmp import", [kmcmp, "import", table, texts, "--count", count, "-o", os.path.join(work, "out.cmp")]),
]
print(f"dense table: {size / 1e6:.1f} MB, {count} records; text file {os.path.getsize(texts) / 1e6:.1f} MB; "
      f"median of {runs} runs")
print(f"| command | wall time | x floor | max RSS | x file size |")
print(f"|---|---|---|---|---|")
floor = None
for name, args in commands:
    wall, peak = measure(args)
    floor = floor or wall
    print(f"| {name} | {wall * 1000:.0f} ms | {wall / floor:.1f} | {peak / 1e6:.0f} MB | {peak / size:.2f} |")
for name in os.listdir(work):
    os.remove(os.path.join(work, name))
os.rmdir(work)
