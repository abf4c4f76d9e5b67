#!/usr/bin/env python3
"""Refuses a compile of the project given fewer warnings than the project's set: the check reads what
the build gives the compiler (its compile_commands.json), whatever CMake line put it there.

Every compile of a project source, a batch of them (cmake/KeldraBatches.cmake) or a file the build
writes must be given each `on` flag of cmake/warnings.txt, and -Werror when the build was configured
with KELDRA_WARNINGS_AS_ERRORS on; no flag that turns a warning off may reach it but the `off` ones
that list keeps, each with its reason, where the list says.

    python3 scripts/warnings.py [build folder, build by default]   print each fault, exit 1 on any
"""
import os
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # the shared readers leave no cache in the tree
from compiles import cache_value, compiles  # noqa: E402

root = pathlib.Path(__file__).resolve().parent.parent
LIST = "cmake/warnings.txt"
SCOPES = ("everywhere", "batches")
# Flags that take the folder of system headers as their next word, or joined to them.
SYSTEM_FOLDERS = ("-isystem", "-idirafter", "-iwithprefix", "-iwithprefixbefore", "--system-header-prefix",
                  "-cxx-isystem")
# A level of 0 turns off what the flag names (-Wformat=0, -Wimplicit-fallthrough=0, …).
LEVEL_OFF = re.compile(r"^-W[a-z0-9-]+=(0|none)$")


def read_list():
    """The `on` flags and the `off` ones by scope, from cmake/warnings.txt; faults of the list itself."""
    on, off, faults = [], {}, []
    with open(root / LIST, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "on" and len(words) >= 3:
                on.append(words[1])
            elif words[0] == "off" and len(words) >= 4 and words[2] in SCOPES and words[1].startswith("-Wno-"):
                off[words[1]] = words[2]
            else:
                faults.append(f"{LIST}:{number}: write `on <flag> <why>` or `off -Wno-… <where> <why>`")
    return on, off, faults


def inside_checkout(path, directory):
    full = os.path.realpath(os.path.join(directory, path))
    return not os.path.relpath(full, root).startswith("..")


def silencing(words, directory):
    """The words of a compile that turn a warning off, each with why it does."""
    found = []
    for index, word in enumerate(words):
        parts = word.split(",")[1:] if word.startswith(("-Wp,", "-Wa,")) else [word]
        for part in parts:
            if part.startswith("-Wno-"):
                found.append((part, "turns a warning off"))
            elif part in ("-w", "--no-warnings"):
                found.append((part, "turns every warning off"))
            elif part == "-fpermissive":
                found.append((part, "makes some errors warnings"))
            elif LEVEL_OFF.match(part):
                found.append((part, "turns a warning off"))
        for flag in SYSTEM_FOLDERS:
            folder = None
            if word == flag and index + 1 < len(words):
                folder = words[index + 1]
            elif word.startswith(flag) and word != flag:
                folder = word[len(flag):].lstrip("=")
            if folder and inside_checkout(folder, directory):
                found.append((f"{word} {folder}" if word == flag else word,
                              "makes the checkout's headers system headers, whose warnings are left out"))
    return found


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    on, off, faults = read_list()
    try:
        runs = compiles(root, build)
        errors_on = (cache_value(build, "KELDRA_WARNINGS_AS_ERRORS") or "OFF").upper() in ("ON", "1", "TRUE", "YES")
    except (OSError, ValueError) as error:
        print(f"warnings: no compile commands in {build}/ ({error}): configure it first")
        return 1
    wanted = on + (["-Werror"] if errors_on else [])
    # The same fault in many compiles (a flag given to a whole target) is one fault, with where.
    by_fault = {}
    checked = 0
    sources = set()
    for run in runs:
        if run.outside:
            continue
        checked += 1
        sources.update(run.sources)
        for flag in wanted:
            if flag not in run.words:
                by_fault.setdefault(f"{flag} is not given", []).append(run.name)
        for word, why in silencing(run.words, run.directory):
            scope = off.get(word)
            if scope == "everywhere" or (scope == "batches" and run.batch):
                continue
            by_fault.setdefault(f"{word} {why}: mend what the compiler warns of, or give it an `off` line "
                                f"in {LIST} with why", []).append(run.name)
    faults += [f"{fault} ({len(names)} compiles: {', '.join(names[:3])}{', …' if len(names) > 3 else ''})"
               for fault, names in sorted(by_fault.items())]
    for fault in faults:
        print(f"warnings: {fault}")
    print(f"warnings: {checked} compiles of {build}/ ({len(sources)} project sources) read, with "
          f"{' '.join(wanted)}; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
