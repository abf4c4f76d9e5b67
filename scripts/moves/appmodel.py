#!/usr/bin/env python3
"""The application model's files that belong to a screen, moved to that screen's folder.

Each row names a file's old and new place. For each row whose old file is still there, the file goes
to its new place (git mv); then every include of an old header, in every tracked source, names the
new one, and the rewritten sources are put through clang-format. A row already carried out does
nothing, so the script may run again after a branch written against the old places is merged:

    python3 scripts/moves/appmodel.py
"""
import pathlib
import subprocess
import sys

MOVES = [
    # Opening the local-words sheet and following up its closing make and read the sheet's model.
    ("QuorvelModels/AppModel/AppModel+LocalWords.cpp", "QuorvelModels/LocalWords/AppModel+LocalWords.cpp"),
]

root = pathlib.Path(__file__).resolve().parent.parent.parent


def git(*args):
    return subprocess.run(["git", *args], cwd=root, check=True, capture_output=True, text=True).stdout


def main():
    for old, new in MOVES:
        if (root / old).exists() and not (root / new).exists():
            (root / new).parent.mkdir(parents=True, exist_ok=True)
            git("mv", old, new)
            print(f"moved {old} -> {new}")
    headers = {f'"{old}"': f'"{new}"' for old, new in MOVES if old.endswith(".h")}
    rewritten = []
    for name in git("ls-files", "-z", "*.h", "*.cpp").split("\0"):
        if not name or not headers:
            continue
        path = root / name
        text = path.read_text(errors="surrogateescape")
        changed = text
        for old, new in headers.items():
            changed = changed.replace(f"#include {old}", f"#include {new}")
        if changed != text:
            path.write_text(changed, errors="surrogateescape")
            rewritten.append(name)
    if rewritten:
        subprocess.run(["clang-format", "-i", *rewritten], cwd=root, check=True)
    print(f"{len(rewritten)} files name the new places")
    return 0


if __name__ == "__main__":
    sys.exit(main())
