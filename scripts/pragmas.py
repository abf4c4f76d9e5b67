#!/usr/bin/env python3
"""Refuses a pragma that silences the compiler: no source of the project turns a warning off.

CI builds with every warning an error, so a `#pragma GCC diagnostic ignored "-W…"` (or `warning`,
or clang's, or `system_header`, which silences a whole header) would let a fault through on the one
line that says so. The only pragma a project file may hold is `#pragma once`. The text is read as the
preprocessor reads it (scripts/includes.py: splices joined, comments out), and the pragma operators
`_Pragma(…)` and `__pragma(…)` are refused wherever they are, so that no macro brings one in.

    python3 scripts/pragmas.py    check every project file, print what is wrong, exit 1 on any fault
"""
import os
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # the shared reader leaves no cache in the tree
from includes import plain, project_files  # noqa: E402

PRAGMA = re.compile(r"^[ \t]*#[ \t]*pragma\b[ \t]*(.*)$", re.M)
OPERATOR = re.compile(r"\b(_Pragma|__pragma)\b|\bPragma\s*##|##\s*_?Pragma\b")

root = pathlib.Path(__file__).resolve().parent.parent


def faults_of(relative, text):
    faults = []
    text = plain(text)
    for match in PRAGMA.finditer(text):
        words = match.group(1).split()
        if words != ["once"]:
            line = text.count("\n", 0, match.start()) + 1
            faults.append(f"{relative}:{line}: #pragma {' '.join(words)}: only #pragma once; mend what the "
                          "compiler warns of instead of silencing it")
    for match in OPERATOR.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        faults.append(f"{relative}:{line}: {match.group(0)}: a pragma through an operator; only #pragma once")
    return faults


def main():
    faults = []
    for relative in project_files(str(root)):
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as f:
            faults += faults_of(relative, f.read())
    for fault in faults:
        print(f"pragmas: {fault}")
    print(f"pragmas: {len(faults)} pragmas that are not #pragma once")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
