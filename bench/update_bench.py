#!/usr/bin/env python3
"""kmcmp update beside msgmerge on the same synthetic game tables
(support/game_strings.h, made by make_game_versions), each timed once:

    update_bench.py BUILD_DIR [RECORDS] [MSGMERGE_RECORDS]

kmcmp update carries ru.po (a translation of every record of old.cmp) onto
new.cmp; msgmerge --previous merges the same ru.po with the template of
new.cmp, on MSGMERGE_RECORDS (default 100000; fewer if it is slow), and with -N
(no near matches) on RECORDS too (default 100000). Beside each time, how
well the translations were carried (from origin.tsv, where the generator
tells what each new record is): unchanged texts given their own translation
as translated, and given another's; edited texts given their own old
translation as a suggestion, and another's; new texts given any."""
import os
import re
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
records = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
merge_records = int(sys.argv[3]) if len(sys.argv) > 3 else 100000
kmcmp = os.path.join(build, "kmcmp")


def timed(args):
    start = time.perf_counter()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def quality(po, origin):
    """The percentages of the docstring, from the PO file `po` written."""
    script = ("import polib, sys\n"
              "for e in polib.pofile(sys.argv[1]):\n"
              "    if e.obsolete: continue\n"
              "    for _, n in e.occurrences:\n"
              "        print(n, 'fuzzy' in e.flags, e.msgstr.split(':')[0] if e.msgstr else '')\n")
    out = subprocess.run(["/usr/bin/python3", "-c", script, po], check=True, capture_output=True,
                         text=True).stdout
    given = {}
    for line in out.splitlines():
        n, fuzzy, tr = (line.split(" ", 2) + [""])[:3]
        m = re.match(r"ru (\d+)", tr)
        given[int(n)] = (fuzzy == "True", int(m.group(1)) if m else None)
    counts = {}
    for line in open(origin):
        n, kind, source = line.split()
        fuzzy, old = given.get(int(n), (False, None))
        c = counts.setdefault(kind, [0, 0, 0])
        c[0] += 1
        if old is not None:
            own = old == int(source)
            c[1] += own and (fuzzy if kind == "edited" else not fuzzy)
            c[2] += not own
    pct = lambda k, i: 100.0 * counts.get(k, [1, 0, 0])[i] / max(counts.get(k, [1])[0], 1)
    return (f"unchanged own {pct('unchanged', 1):.2f} %, another's {pct('unchanged', 2):.2f} %; "
            f"edited own {pct('edited', 1):.1f} %, another's {pct('edited', 2):.1f} %; "
            f"new given any {pct('new', 1) + pct('new', 2):.1f} %")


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
                                    path("ru.po"), "--kind", "any", "-o", path("ours.po")]),
             quality(path("ours.po"), path("origin.tsv")))]
    if merge:
        rows.append(("msgmerge --previous", timed(["msgmerge", "--quiet", "--previous", "-o",
                                                   path("theirs.po"), path("ru.po"),
                                                   path("new.pot")]),
                     quality(path("theirs.po"), path("origin.tsv"))))
    rows.append(("msgmerge -N (no near matches)", timed(["msgmerge", "--quiet", "-N", "-o",
                                                         path("exact.po"), path("ru.po"),
                                                         path("new.pot")]),
                 quality(path("exact.po"), path("origin.tsv"))))
    for name in os.listdir(work):
        os.remove(os.path.join(work, name))
    os.rmdir(work)
    return rows


print("| records | command | time | carried |")
print("|---|---|---|---|")
for count, merge in ((merge_records, True), (records, False)):
    for name, seconds, carried in run(count, merge):
        print(f"| {count} | {name} | {seconds:.2f} s | {carried} |")
