#!/usr/bin/env python3
"""Summarises a run of bench/run.sh: medians and spread of each job per
contender and size, the program's ratios to the floor and the peer, the
program's memory, the plot's data; with --into FILE, the tables go into FILE
between the bench markers (a new section at its end when it has none)."""
import statistics
import sys
from pathlib import Path

JOBS = [("startup_ms", "start-up"), ("add_ms", "add all subscribers"), ("logout_ms", "logout run")]
WHO = ["program", "floor", "peer"]
BEGIN, END = "<!-- bench:begin -->", "<!-- bench:end -->"


def parse(raw):
    runs = []
    for line in raw.read_text().splitlines():
        fields = {}
        for part in line.split(" "):
            if "=" in part:
                key, value = part.split("=", 1)
                fields[key] = value
        if "who" in fields:
            runs.append(fields)
    return runs


def values(runs, size, who, key):
    return [float(r[key]) for r in runs if r["size"] == size and r["who"] == who and key in r]


def spread(xs):
    return statistics.median(xs), min(xs), max(xs)


def fmt_ms(xs):
    m, lo, hi = spread(xs)
    return f"{m:,.0f} ({lo:,.0f}–{hi:,.0f})"


def ratio(a, b):
    return f"{statistics.median(a) / statistics.median(b):.2f}" if a and b else "–"


def tables(out, runs):
    sizes = sorted({r["size"] for r in runs}, key=int)
    machine = (out / "machine.txt").read_text().splitlines()
    lines = [BEGIN, "", f"Run `{out.name}` (raw lines in `bench/results/{out.name}/raw.txt`):",
             ", ".join(l for l in machine if l.split(":")[0] in ("date", "cpu", "memory", "wine", "load before",
                                                                  "load after", "commit")) + ".", ""]
    lines += ["Milliseconds, median of the repetitions (fastest–slowest):", "",
              "| subscribers | rows | job | program | floor | peer | program / floor | program / peer |",
              "|---:|---:|---|---:|---:|---:|---:|---:|"]
    dat = ["# size program_add floor_add peer_add program_logout floor_logout peer_logout (µs per row)"]
    for size in sizes:
        rows = int(statistics.median(values(runs, size, "program", "rows")))
        reps = len(values(runs, size, "program", "add_ms"))
        for key, name in JOBS:
            p, f, q = (values(runs, size, w, key) for w in WHO)
            lines.append(f"| {int(size):,} | {rows:,} | {name} | {fmt_ms(p)} | {fmt_ms(f)} | {fmt_ms(q)} "
                         f"| {ratio(p, f)} | {ratio(p, q)} |")
        per = []
        for key in ("add_ms", "logout_ms"):
            for w in WHO:
                per.append(statistics.median(values(runs, size, w, key)) * 1000 / rows)
        dat.append(f"{size} " + " ".join(f"{x:.2f}" for x in per))
    lines += ["", "Cost per row added or logged out, µs (median):", "",
              "| subscribers | add: program | floor | peer | logout: program | floor | peer |",
              "|---:|---:|---:|---:|---:|---:|---:|"]
    for row in dat[1:]:
        size, *xs = row.split()
        lines.append(f"| {int(size):,} | " + " | ".join(f"{float(x):.1f}" for x in xs) + " |")
    lines += ["", "The program's memory (private bytes; the stand-in server lives in the same process, as the "
              "server's libraries do), median:", "",
              "| subscribers | after start-up | grown by the add, per row | peak | the floor's peak |",
              "|---:|---:|---:|---:|---:|"]
    for size in sizes:
        rows = statistics.median(values(runs, size, "program", "rows"))
        base = values(runs, size, "program", "base_private")
        grown = [a - b for a, b in zip(values(runs, size, "program", "add_private"), base)]
        peak = values(runs, size, "program", "peak_private")
        # Wine often reads no counters of a process that has ended: those reads are left out.
        floor_peak = [x for x in values(runs, size, "floor", "peak_private") if x > 0]
        mb = lambda xs: f"{statistics.median(xs) / 2**20:,.1f} MB" if xs else "–"
        lines.append(f"| {int(size):,} | {mb(base)} | {statistics.median(grown) / rows:,.0f} bytes | {mb(peak)} "
                     f"| {mb(floor_peak)} |")
    lines += ["", f"![Cost per subscriber against the directory's size](performance-per-subscriber.png)", "", END]
    (out / "per-subscriber.dat").write_text("\n".join(dat) + "\n")
    return "\n".join(lines) + "\n"


def main():
    out = Path(sys.argv[1])
    runs = parse(out / "raw.txt")
    text = tables(out, runs)
    (out / "summary.md").write_text(text)
    if len(sys.argv) > 3 and sys.argv[2] == "--into":
        doc = Path(sys.argv[3])
        old = doc.read_text()
        if BEGIN in old and END in old:
            head, rest = old.split(BEGIN, 1)
            new = head + text.rstrip("\n") + rest.split(END, 1)[1]
        else:
            new = old.rstrip("\n") + "\n\n## Side by side: the program, the floor and the script\n\n" + text
        doc.write_text(new)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
