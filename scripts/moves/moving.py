"""How a move script carries out its table of (old place, new place) rows.

For each row whose old file is still there, the file goes to its new place (git mv); then every
include of an old header, in every tracked source, names the new one, and the rewritten sources are
put through clang-format (an include's place in its block follows its name). A row already carried
out does nothing, so a script may run again on a main that moved meanwhile.
"""
import pathlib
import subprocess

root = pathlib.Path(__file__).resolve().parent.parent.parent


def git(*args):
    return subprocess.run(["git", *args], cwd=root, check=True, capture_output=True, text=True).stdout


def carry_out(moves):
    for old, new in moves:
        if (root / old).exists() and not (root / new).exists():
            (root / new).parent.mkdir(parents=True, exist_ok=True)
            git("mv", old, new)
            print(f"moved {old} -> {new}")
    headers = {f'"{old}"': f'"{new}"' for old, new in moves if old.endswith(".h")}
    rewritten = []
    for name in git("ls-files", "-z", "*.h", "*.cpp", "*.mjs").split("\0"):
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
    sources = [name for name in rewritten if name.endswith((".h", ".cpp"))]
    if sources:
        subprocess.run(["clang-format", "-i", *sources], cwd=root, check=True)
    print(f"{len(rewritten)} files name the new places")
    return 0
