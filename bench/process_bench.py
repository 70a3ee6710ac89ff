#!/usr/bin/env python3
"""Whole-process time and peak memory of kmcmp on a dense table, side by side
with the floor of each job: a small C program (bench/job_floor.c) that does
the same reads, and for export and import writes as many bytes as kmcmp's
output holds into a new file beside it, flushes it to disk and renames it into
place, as kmcmp does.

    process_bench.py BUILD_DIR [RUNS] [--before OTHER_KMCMP]

Each round runs every command once, in turn, so that the machine's moving
speed falls on all alike; RUNS rounds (default 11) after one to warm up. The
table gives each command's median wall time, as a multiple of the read and of
its own floor (info's is the read), and its median peak resident memory (max RSS) as a multiple of
the table's size. With --before, another kmcmp (the last release's, say) runs
in the same rounds on its own export, and its figures stand beside."""
import os
import statistics
import subprocess
import sys
import tempfile
import time

args = sys.argv[1:]
before = None
if "--before" in args:
    at = args.index("--before")
    before = args[at + 1]
    del args[at : at + 2]
build = args[0]
runs = int(args[1]) if len(args) > 1 else 11
kmcmp = os.path.join(build, "kmcmp")
floor_program = os.path.join(build, "bench", "job_floor")
work = tempfile.mkdtemp(prefix="kmtools-bench-")
table = os.path.join(work, "dense.cmp")
count = "1600000"


def path(name):
    return os.path.join(work, name)


def jobs(program, tag):
    """The three jobs of one kmcmp, on its own export; the texts it imports are made here."""
    texts = path(f"texts-{tag}.txt")
    subprocess.run([program, "export", table, "--count", count, "-o", texts], check=True)
    return {
        "info": [program, "info", table, "--count", count],
        "export": [program, "export", table, "--count", count, "-o", path(f"export-{tag}.txt")],
        "import": [program, "import", table, texts, "--count", count, "-o", path(f"import-{tag}.cmp")],
    }, texts


def floors(texts):
    """The floor of each job of this build: the same reads, as many bytes written."""
    subprocess.run([kmcmp, "import", table, texts, "--count", count, "-o", path("import-now.cmp")],
                   check=True, stdout=subprocess.DEVNULL)
    return {
        "info": [floor_program, table],
        "export": [floor_program, "-o", path("floor.txt"), str(os.path.getsize(texts)), table],
        "import": [floor_program, "-o", path("floor.cmp"), str(os.path.getsize(path("import-now.cmp"))),
                   table, texts],
    }


def run(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{command} failed with status {status}")
    return wall, usage.ru_maxrss * 1024


subprocess.run([os.path.join(build, "make_sample_cmp"), "dense", table], check=True)
size = os.path.getsize(table)
now, texts = jobs(kmcmp, "now")
commands = {("floor", job): command for job, command in floors(texts).items()}
commands.update({("now", job): command for job, command in now.items()})
if before:
    commands.update({("before", job): command for job, command in jobs(before, "before")[0].items()})

times = {key: [] for key in commands}
peaks = {key: [] for key in commands}
for round_number in range(runs + 1):
    for key, command in commands.items():
        wall, peak = run(command)
        if round_number > 0:
            times[key].append(wall)
            peaks[key].append(peak)
wall = {key: statistics.median(values) for key, values in times.items()}
peak = {key: statistics.median(values) for key, values in peaks.items()}
read = wall[("floor", "info")]

print(f"dense table: {size / 1e6:.1f} MB, {count} records; its export {os.path.getsize(texts) / 1e6:.1f} MB; "
      f"medians of {runs} rounds")
header = "| job | floor | x the read | kmcmp | x the read | x its floor | max RSS, x the table |"
rule = "|---|---|---|---|---|---|---|"
if before:
    header += " before | x the read | x its floor | max RSS, x the table |"
    rule += "---|---|---|---|"
print(header)
print(rule)
for job in ("info", "export", "import"):
    floor = wall[("floor", job)]
    line = (f"| {job} | {floor * 1000:.0f} ms | {floor / read:.1f} | {wall[('now', job)] * 1000:.0f} ms | "
            f"{wall[('now', job)] / read:.1f} | {wall[('now', job)] / floor:.2f} | "
            f"{peak[('now', job)] / size:.2f} |")
    if before:
        line += (f" {wall[('before', job)] * 1000:.0f} ms | {wall[('before', job)] / read:.1f} | "
                 f"{wall[('before', job)] / floor:.2f} | {peak[('before', job)] / size:.2f} |")
    print(line)
for name in os.listdir(work):
    os.remove(os.path.join(work, name))
os.rmdir(work)
