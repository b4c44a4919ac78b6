#!/usr/bin/env python3
"""The floors check over small source trees: what it lets pass and what it refuses."""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-floors.py")
spec = importlib.util.spec_from_file_location("check_floors", SCRIPT)
check_floors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_floors)

FLOORS = {
    "platform": [],
    "core": ["platform"],
    "selection": ["core"],
    "support": ["platform"],
    "ui/layout": ["platform"],
    "ui": ["selection", "ui/layout"],
}
BASE = {
    "platform/Text.h": "#pragma once\n",
    "core/RunLog.h": '#include "platform/Text.h"\n',
    "selection/Grid.h": '#include "core/RunLog.h"\n',
    "support/Help.h": '#include "platform/Text.h"\n',
    "ui/layout/Res.h": "#pragma once\n",
    "ui/Main.cpp": '#include "ui/layout/Res.h"\n#include "selection/Grid.h"\n',
}

# (situation, files added to or replacing BASE's, the faults' expected texts)
CASES = [
    ("down one floor and down two floors pass", {
        "selection/Two.cpp": '#include "platform/Text.h"\n#include "core/RunLog.h"\n'}, []),
    ("own folder, system headers and files outside src pass", {
        "core/Own.cpp": '#include "core/RunLog.h"\n#include <vector>\n'
                        '#include "FerrowindRes.h"\n#include "../../res/Strings.inc"\n'}, []),
    ("an arrow up a floor is refused with its line", {
        "core/Up.cpp": '// first\n#include "selection/Grid.h"\n'},
     ["src/core/Up.cpp:2: core may not include selection/Grid.h"]),
    ("an arrow sideways is refused", {
        "support/Side.cpp": '#include "core/RunLog.h"\n'},
     ["src/support/Side.cpp:1: support may not include core/RunLog.h"]),
    ("a sub-folder reaching its parent is refused", {
        "ui/layout/Back.h": '#include "ui/Main.h"\n', "ui/Main.h": "#pragma once\n"},
     ["src/ui/layout/Back.h:1: ui/layout may not include ui/Main.h"]),
    ("a relative include into a higher floor is refused", {
        "platform/Rel.cpp": '#include "../core/RunLog.h"\n'},
     ["src/platform/Rel.cpp:1: platform may not include ../core/RunLog.h"]),
    ("a folder the table does not place is refused", {
        "extra/New.h": '#include "platform/Text.h"\n'},
     ["src/extra: folder has no place in the floors table"]),
]


def make_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class CheckFloorsTest(unittest.TestCase):
    def test_cases(self):
        for situation, files, expected in CASES:
            with self.subTest(situation), tempfile.TemporaryDirectory() as tmp:
                src = os.path.join(tmp, "src")
                make_tree(src, {**BASE, **files})
                faults = check_floors.check(src, FLOORS)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, text in zip(faults, expected):
                    self.assertIn(text, fault)

    def test_loops_in_the_table_are_refused(self):
        tables = [
            ("two folders", {"a": ["b"], "b": ["a"]}, "a -> b -> a"),
            ("three folders", {"a": ["b"], "b": ["c"], "c": ["a"]}, "a -> b -> c -> a"),
            ("a folder on itself", {"a": ["a"]}, "a -> a"),
        ]
        for situation, floors, loop in tables:
            with self.subTest(situation), tempfile.TemporaryDirectory() as tmp:
                faults = check_floors.check(tmp, floors)
                self.assertEqual(faults, ["loop in the floors table: " + loop])

    def test_a_floor_on_an_unknown_folder_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            faults = check_floors.check(tmp, {"a": ["missing"]})
            self.assertEqual(faults, ["floors table: a rests on unknown folder missing"])

    def test_the_shipped_table_has_no_loop(self):
        self.assertEqual(check_floors.table_loops(check_floors.FLOORS), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
