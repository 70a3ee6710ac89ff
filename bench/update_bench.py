#!/usr/bin/env python3
"""kmcmp update beside msgmerge on the same synthetic game tables
(support/game_strings.h, made by make_game_versions), each timed once:

    update_bench.py BUILD_DIR [RECORDS] [MSGMERGE_RECORDS]

kmcmp update carries ru.po (a translation of every record of old.cmp) onto
new.cmp; msgmerge --previous merges the same ru.po with the template of
new.cmp, on MSGMERGE_RECORDS (default 5000: it is quadratic), and with -N
(no near matches) on RECORDS too (default 100000)."""
import os
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
merge_records = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
kmcmp = os.path.join(build, "kmcmp")


def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def versions(count):
    work = tempfile.mkdtemp(prefix="kmtools-update-")
    subprocess.run([os.path.join(build, "bench", "make_game_versions"), str(count), "1", work],
                   check=True, stdout=subprocess.DEVNULL)
    path = lambda name: os.path.join(work, name)
    subprocess.run([kmcmp, "export", path("new.cmp"), "--kind", "any", "-o", path("new.pot")],
                   check=True)
    return work, path


def run(count, merge):
    work, path = versions(count)
    rows = [("kmcmp update", timed([kmcmp, "update", path("old.cmp"), path("new.cmp"),
                                    path("ru.po"), "--kind", "any", "-o", path("ours.po")]))]
    if merge:
        rows.append(("msgmerge --previous", timed(["msgmerge", "--quiet", "--previous", "-o",
                                                   path("theirs.po"), path("ru.po"),
                                                   path("new.pot")])))
    rows.append(("msgmerge -N (no near matches)", timed(["msgmerge", "--quiet", "-N", "-o",
                                                         path("exact.po"), path("ru.po"),
                                                         path("new.pot")])))
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)
    return rows


print("| records | command | time |")
print("|---|---|---|")
for count, merge in ((merge_records, True), (records, False)):
    for name, seconds in run(count, merge):
        print(f"| {count} | {name} | {seconds:.2f} s |")
