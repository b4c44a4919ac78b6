#!/usr/bin/env python3
"""Writes src/platform/CaseFoldTable.inc, the runs behind fw::FoldCase.

The source is the Unicode character database that Python's own `unicodedata`
carries (Debian 12's Python 3.11: Unicode 14.0.0): every unit of the Basic
Multilingual Plane whose lowercase (`str.lower`) is one other unit. A unit
whose lowercase is longer (U+0130, capital I with dot above) keeps its case.
Mappings with the same delta at a stride of 1 or 2 are joined into one run.

    scripts/gen-casefold-table.py            writes the table
    scripts/gen-casefold-table.py --check    exits 1 if the table differs from
                                             what this Python makes, 77 if its
                                             Unicode version is not the table's
"""
import os
import sys
import unicodedata

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                     "src", "platform", "CaseFoldTable.inc")
HEAD = """\
// Simple lowercase mappings of the Basic Multilingual Plane, as runs:
// {first, last, stride, delta}: every stride-th unit from first to last
// folds to itself + delta. Generated from the Unicode character database.
"""
# The head's last line names the source, so a regenerated table shows where it came from.
SOURCE = "// Written by scripts/gen-casefold-table.py from Python's unicodedata, Unicode {}.\n"


def mappings():
    """(unit, delta) for every BMP unit that lowercases to one other unit."""
    for unit in range(0x10000):
        if 0xD800 <= unit <= 0xDFFF:
            continue
        lower = chr(unit).lower()
        if len(lower) == 1 and lower != chr(unit):
            yield unit, ord(lower) - unit


def runs(pairs):
    """Joins mappings into runs {first, last, stride, delta}, stride 1 or 2."""
    out = []
    i = 0
    while i < len(pairs):
        first, delta = pairs[i]
        last, stride = first, 1
        j = i + 1
        if j < len(pairs) and pairs[j][1] == delta and pairs[j][0] - first in (1, 2):
            stride = pairs[j][0] - first
            while j < len(pairs) and pairs[j][1] == delta and pairs[j][0] == last + stride:
                last = pairs[j][0]
                j += 1
        out.append((first, last, stride, delta))
        i = j
    return out


def table(version):
    rows = "".join("{0x%04X, 0x%04X, %d, %d},\n" % r for r in runs(list(mappings())))
    return HEAD + SOURCE.format(version) + rows


def main(argv):
    made = table(unicodedata.unidata_version)
    if "--check" in argv[1:]:
        with open(TABLE, encoding="ascii", newline="") as f:
            kept = f.read()
        if SOURCE.format(unicodedata.unidata_version) not in kept:
            print(f"this Python carries Unicode {unicodedata.unidata_version}, "
                  "not the table's: nothing to compare", file=sys.stderr)
            return 77
        if kept != made:
            print(f"{TABLE} differs from what scripts/gen-casefold-table.py makes",
                  file=sys.stderr)
            return 1
        return 0
    with open(TABLE, "w", encoding="ascii", newline="") as f:
        f.write(made)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
