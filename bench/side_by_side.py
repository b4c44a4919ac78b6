#!/usr/bin/env python3
"""Medians of the program's timed jobs per size and contender, from a
bench/run.sh raw.txt, with each contender's ratio to the first one listed.
With a latency (ms per notifier call) the logout is also set against the
wait alone: its rows times the latency."""
import re
import statistics
import sys
from collections import defaultdict

JOBS = ("startup_ms", "add_ms", "logout_ms", "logout_cpu_ms")

def main(path, latency_ms=None):
    runs = defaultdict(lambda: defaultdict(list))
    waits = defaultdict(list)
    rows = {}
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
        r = re.search(r" rows=(\d+)", line)
        if r:
            rows[size] = int(r.group(1))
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
    fixed_and_per_row(runs, rows, order)
    if waits:
        print()
        print(f"logout against its calls' wait alone (rows x {latency_ms:g} ms), median of the runs:")
        for (size, who), ratios in sorted(waits.items()):
            print(f"  size {size}, {who}: {statistics.median(ratios):.3f}")

def fixed_and_per_row(runs, rows, order):
    """With two sizes or more: each job's time as a fixed part plus a part per
    row, the line through the smallest and the largest size's medians; each
    contender against the floor (or the first contender without one)."""
    sizes = sorted({s for s, _ in runs if s in rows})
    if len(sizes) < 2:
        return
    small, big = sizes[0], sizes[-1]
    base = "floor" if "floor" in order else order[0]
    print()
    print(f"fixed part and per row (line through {small:,} and {big:,} subscribers; "
          f"{rows[small]:,} and {rows[big]:,} rows), against {base}:")
    print(f"| job | contender | fixed ms | over {base} ms | per row us | / {base} |")
    print("|---|---|---:|---:|---:|---:|")
    for job in ("add_ms", "logout_ms", "startup_ms"):
        fit = {}
        for who in order:
            a, b = runs.get((small, who), {}).get(job), runs.get((big, who), {}).get(job)
            if not a or not b:
                continue
            ta, tb = statistics.median(a), statistics.median(b)
            per = (tb - ta) / (rows[big] - rows[small])
            fit[who] = (ta - per * rows[small], per)
        if base not in fit:
            continue
        bf, bp = fit[base]
        for who, (f, p) in fit.items():
            print(f"| {job} | {who} | {f:.0f} | {f - bf:+.0f} | {p * 1000:.1f} | {p / bp:.2f} |")

if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2] else None)
