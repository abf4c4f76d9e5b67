"""What the move scripts share: moving a file, and rewriting the sources that name old places.

`carry_out` runs a table of (old place, new place) rows: for each row whose old file is still there,
the file goes to its new place (git mv); then every include of an old header, in every tracked
source, names the new one. Rewritten sources are put through clang-format (an include's place in its
block follows its name). A row already carried out does nothing, so a script may run again on a main
that moved meanwhile.
"""
import pathlib
import subprocess

root = pathlib.Path(__file__).resolve().parent.parent.parent


def git(*args):
    return subprocess.run(["git", *args], cwd=root, check=True, capture_output=True, text=True).stdout


def move(old, new):
    """Moves the file at `old` to `new` (both relative to the checkout) unless that was done."""
    if (root / old).exists() and not (root / new).exists():
        (root / new).parent.mkdir(parents=True, exist_ok=True)
        git("mv", old, new)
        print(f"moved {old} -> {new}")


def rewrite(names, change):
    """Writes `change(text)` into each of the files `names` where it differs, formats the C++ ones
    and answers the names rewritten."""
    rewritten = []
    for name in names:
        path = root / name
        if not path.is_file():
            continue
        text = path.read_text(errors="surrogateescape")
        changed = change(text)
        if changed != text:
            path.write_text(changed, errors="surrogateescape")
            rewritten.append(name)
    sources = [name for name in rewritten if name.endswith((".h", ".cpp"))]
    for start in range(0, len(sources), 200):
        subprocess.run(["clang-format", "-i", *sources[start:start + 200]], cwd=root, check=True)
    print(f"{len(rewritten)} files name the new places")
    return rewritten


def carry_out(moves):
    for old, new in moves:
        move(old, new)
    headers = {f'#include "{old}"': f'#include "{new}"' for old, new in moves if old.endswith(".h")}

    def renamed(text):
        for old, new in headers.items():
            text = text.replace(old, new)
        return text

    if headers:
        names = [name for name in git("ls-files", "-z", "*.h", "*.cpp", "*.mjs").split("\0") if name]
        rewrite(names, renamed)
    else:
        print("0 files name the new places")
    return 0
