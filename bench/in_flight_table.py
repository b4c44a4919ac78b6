#!/usr/bin/env python3
"""Medians of bench/in-flight-run.sh's raw lines: per run, K and tree, the
time, the least possible time and their ratio, the time per row and the
projection to 100,000 subscribers; K=1 set against the tree before."""
import re
import statistics
import sys
from collections import defaultdict


def main(path, dat=None):
    runs = defaultdict(list)
    for line in open(path, encoding="utf-8"):
        f = dict(re.findall(r"(\w+)=(\S+)", line))
        runs[(f["run"], int(f["in_flight"]), f["who"])].append(f)
    print("| run | in flight | tree | rows | time s | least s | ratio | per row ms | 100,000 projected |")
    print("|---|---|---|---|---|---|---|---|---|")
    med = {}
    for key in sorted(runs, key=lambda k: (k[0], k[1], k[2])):
        fs = runs[key]
        m = lambda name: statistics.median(float(f[name]) for f in fs)
        med[key] = m("per_row_ms")
        minutes = m("projected_100k_min")
        proj = f"{minutes / 60:.1f} h" if minutes >= 120 else f"{minutes:.1f} min"
        print(f"| {key[0]} | {key[1]} | {key[2]} | {fs[0]['rows']} | {m('total_s'):.2f} | {m('least_s'):.2f} "
              f"| {m('ratio'):.3f} | {m('per_row_ms'):.2f} | {proj} |")
    if dat:
        # The projection to 100,000 for the plot: one line per run and K, this tree only, in hours.
        with open(dat, "w", encoding="utf-8") as out:
            for (run, k, who), per_row in sorted(med.items()):
                if who == "now":
                    name = "resync" if run == "resync" else "lamp-off logout"
                    hours = per_row * 100000 / 1000 / 3600
                    label = f"{hours:.1f} h" if hours >= 2 else f"{hours * 60:.0f} min"
                    out.write(f'"{name}\\n{k} in flight" {hours:.3f} "{label}"\n')
    for run in ("resync", "lamps"):
        a, b = med.get((run, 1, "now")), med.get((run, 1, "before"))
        if a and b:
            print(f"\n{run}, one in flight: this tree / the tree before = {a / b:.3f}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)
