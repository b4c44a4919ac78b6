#!/usr/bin/env python3
"""Checks that every folder of src/ includes only its own floor and lower ones.

Reads each `#include "folder/..."` line of src/ and refuses an include that
runs up a floor or sideways, an arrow table with a loop, and a folder the
table does not place. Exits 1 with one line per fault, 0 when all is well.

    scripts/check-floors.py [SRC_DIR]
"""
import os
import re
import sys

# Each folder with the folders directly beneath it; a folder may include
# those and, through them, everything lower. Keep it in step with the README's
# Layout section.
FLOORS = {
    "platform": [],
    "localize": ["platform"],
    "core": ["localize"],
    "selection": ["core"],
    "operations": ["selection"],
    "records": ["operations"],
    "program": ["records"],
    "app": ["program"],
    "support": ["platform"],
    "win32": ["platform"],
    "console": ["app"],
    "console/win32": ["console", "win32"],
    "ui/layout": ["localize"],
    "ui": ["app", "support", "win32", "ui/layout"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".inc")


def table_loops(floors):
    """The folders that lie on a loop of the table's arrows, or are unknown."""
    faults = []
    state = {}  # folder -> "open" while being visited, "done" after

    def visit(folder, path):
        if state.get(folder) == "done":
            return
        if state.get(folder) == "open":
            loop = path[path.index(folder):] + [folder]
            faults.append("loop in the floors table: " + " -> ".join(loop))
            return
        state[folder] = "open"
        for lower in floors.get(folder, []):
            if lower not in floors:
                faults.append(f"floors table: {folder} rests on unknown folder {lower}")
                continue
            visit(lower, path + [folder])
        state[folder] = "done"

    for folder in sorted(floors):
        visit(folder, [])
    return faults


def reachable(floors):
    """Each folder with every folder it may include, its own included."""
    below = {}

    def lower_of(folder):
        if folder not in below:
            below[folder] = {folder}
            for lower in floors[folder]:
                below[folder] |= lower_of(lower)
        return below[folder]

    for folder in floors:
        lower_of(folder)
    return below


def folder_of(path, src):
    """The src/ folder a path lies in ("" for src/ itself), or None outside src/."""
    rel = os.path.relpath(os.path.dirname(path), src)
    if rel == "." or rel.startswith(".."):
        return "" if rel == "." else None
    return rel.replace(os.sep, "/")


def check(src, floors=FLOORS):
    faults = table_loops(floors)
    if faults:
        return faults
    may = reachable(floors)
    folders = set()
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(dirpath, name)
            here = folder_of(path, src)
            if not here:
                continue
            folders.add(here)
            if here not in floors:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if target.startswith("."):
                        # Relative: resolve it; outside src/ is not a floor.
                        there = folder_of(os.path.normpath(os.path.join(dirpath, target)), src)
                    elif "/" in target and os.path.exists(os.path.join(src, target)):
                        there = folder_of(os.path.join(src, target), src)
                    else:
                        there = None
                    if there is None or there == "":
                        continue
                    if there not in may[here]:
                        rel = os.path.relpath(path, src)
                        faults.append(f"src/{rel}:{number}: {here} may not include {target}"
                                      f" ({there} is not beneath {here})")
    for folder in sorted(folders - set(floors)):
        faults.append(f"src/{folder}: folder has no place in the floors table")
    return faults


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = argv[1] if len(argv) > 1 else os.path.join(root, "src")
    faults = check(src)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
