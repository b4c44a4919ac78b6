#!/usr/bin/env python3
"""Medians of the program's timed jobs per size and contender, from a
bench/run.sh raw.txt, with each contender's ratio to the first one listed.
With a latency (ms per notifier call) the logout is also set against the
wait alone: its rows times the latency."""
import re
import statistics
import sys
from collections import defaultdict

JOBS = ("startup_ms", "add_ms", "logout_ms")

def main(path, latency_ms=None):
    runs = defaultdict(lambda: defaultdict(list))
    waits = defaultdict(list)
    order = []
    for line in open(path, encoding="utf-8"):
        size = int(re.search(r"size=(\d+)", line).group(1))
        who = re.search(r"who=(\S+)", line).group(1)
        if who not in order:
            order.append(who)
        for job in JOBS:
            m = re.search(job + r"=([\d.]+)", line)
            if m:
                runs[(size, who)][job].append(float(m.group(1)))
        done = re.search(r"logged_out=(\d+)", line)
        logout = re.search(r"logout_ms=([\d.]+)", line)
        if latency_ms and done and logout:
            waits[(size, who)].append(float(logout.group(1)) / (int(done.group(1)) * latency_ms))
    print("| size | contender | " + " | ".join(JOBS) + " | runs |")
    print("|---:|---|" + "---:|" * len(JOBS) + "---:|")
    for size in sorted({s for s, _ in runs}):
        base = runs.get((size, order[0]), {})
        for who in order:
            jobs = runs.get((size, who))
            if not jobs:
                continue
            cells = []
            for job in JOBS:
                if not jobs.get(job):
                    cells.append("")
                    continue
                med = statistics.median(jobs[job])
                cell = f"{med:.0f}"
                if who != order[0] and base.get(job):
                    cell += f" ({med / statistics.median(base[job]):.3f})"
                cells.append(cell)
            print(f"| {size} | {who} | " + " | ".join(cells) + f" | {len(jobs[JOBS[0]])} |")
    if waits:
        print()
        print(f"logout against its calls' wait alone (rows x {latency_ms:g} ms), median of the runs:")
        for (size, who), ratios in sorted(waits.items()):
            print(f"  size {size}, {who}: {statistics.median(ratios):.3f}")

if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None)
