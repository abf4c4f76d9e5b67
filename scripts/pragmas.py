#!/usr/bin/env python3
"""Refuses a pragma that silences the compiler: no source of the project turns a warning off.

CI builds with every warning an error, so a `#pragma GCC diagnostic ignored "-W…"` (or `warning`,
or clang's, or `system_header`, which silences a whole header) would let a fault through on the one
line that says so. The only pragma a project file may hold is `#pragma once`.

Two readings, CI runs both:
- the text of every project file, as the preprocessor reads its directives (scripts/includes.py:
  splices joined, comments out), the pragma operators `_Pragma(…)` and `__pragma(…)` refused wherever
  they are: quick, before any build, and over files no build compiles;
- what the compiler read: each compile of a build (every one of ninja's graph, scripts/compiles.py) run
  again with -E, without its launcher, and
  every #pragma the preprocessed text holds at a line of a project file refused, whatever brought it
  there (a `.def` or other included fragment, a macro's `_Pragma`, a raw string that fools a reader of
  the text), as is a project file the compiler read as a system header.

    python3 scripts/pragmas.py          check the text of every project file
    python3 scripts/pragmas.py BUILD    check what each compile of the build folder read, one compiler
                                        per core ($CMAKE_BUILD_PARALLEL_LEVEL says how many)
Each prints what is wrong and exits 1 on any fault.
"""
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the shared readers leave no cache in the tree
from compiles import compiles, dropping  # noqa: E402
from includes import TOPS, plain, project_files  # noqa: E402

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


def text_faults():
    faults = []
    for relative in project_files(str(root)):
        with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as f:
            faults += faults_of(relative, f.read())
    return faults


# What makes a compile a build step rather than a reading: its output, its object and its
# dependency file.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}
# The preprocessed text's directives: a line marker (# line "file" flags…) or a pragma.
DIRECTIVES = re.compile(rb"^#[^\n]*", re.M)
MARKER = re.compile(rb'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')


def preprocessing(run):
    words = dropping(run.words, DROP_WITH_VALUE, DROP)
    # gcc marks the tokens of a system header's macro as the system header's, line markers and all,
    # unless told to give them the place they are expanded at.
    if "clang" not in os.path.basename(os.path.realpath(shutil.which(words[0]) or words[0])):
        words.append("-ftrack-macro-expansion=0")
    return words + ["-E"]


def read_faults(run, project_of):
    """The faults of what one compile read: (fault, where it was read) each."""
    if not run.words:
        return [(f"{run.name}: its command runs no compiler the build was configured with", run.name)]
    done = subprocess.run(preprocessing(run), cwd=run.directory, capture_output=True)
    if done.returncode != 0:
        error = done.stderr.decode(errors="replace").strip().splitlines()[:5]
        return [(f"{run.name}: preprocessing failed: {' / '.join(error)}", run.name)]
    out = done.stdout
    faults = []
    current, line, since = None, 0, 0
    # A project file's text marked as a system header's (flag 3): a system macro's expansion when the
    # next marker goes back to the same file unmarked, else the file itself read as a system header
    # (`#pragma GCC system_header`, or found in a system folder).
    system = None

    def read_as_system(relative):
        faults.append((f"{relative}: read as a system header, whose warnings are left out: only #pragma once, "
                       "and no project folder among the system ones", run.name))

    for match in DIRECTIVES.finditer(out):
        text = match.group(0)
        marker = MARKER.match(text)
        if marker:
            current = project_of(run.directory, marker.group(2).decode(errors="replace"))
            flags = marker.group(3).split()
            if system and (current != system or b"3" in flags or b"1" in flags or b"2" in flags):
                read_as_system(system)
            system = current if current and b"3" in flags else None
            line, since = int(marker.group(1)), match.end() + 1
        elif current and text.startswith(b"#pragma"):
            words = text.decode(errors="replace").split()[1:]
            if words != ["once"]:
                at = line + out.count(b"\n", since, match.start())
                faults.append((f"{current}:{at}: #pragma {' '.join(words)}: only #pragma once; mend what the "
                               "compiler warns of instead of silencing it", run.name))
    if system:
        read_as_system(system)
    return faults


def compiled_faults(build):
    """The faults of what every compile of the build read, each once, with a compile that read it."""
    # A precompiled header's compile reads only the libraries' headers, which its sources read again.
    runs = [run for run in compiles(root, build)
            if not run.outside and not str(run.output()).endswith((".gch", ".pch"))]
    # A source the build writes (an asset table) that it has not written yet was read by no compile.
    unwritten = [run for run in runs if run.generated and not os.path.isfile(run.file)]
    runs = [run for run in runs if run not in unwritten]
    known = {}

    def project_of(directory, name):
        key = (directory, name)
        if key not in known:
            full = os.path.realpath(os.path.join(directory, name))
            inside = os.path.relpath(full, root).replace(os.sep, "/")
            # Any file of the project's folders, whatever its kind: a fragment it includes too.
            known[key] = inside if inside.split("/")[0] in TOPS and "/node_modules/" not in inside else None
        return known[key]

    jobs = int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or os.cpu_count() or 1)
    found = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for faults in pool.map(lambda run: read_faults(run, project_of), runs):
            for fault, where in faults:
                found.setdefault(fault, where)
    return [f"{fault} (read by the compile of {where})" for fault, where in sorted(found.items())], \
        len(runs), len(unwritten)


def main():
    if len(sys.argv) > 1:
        build = sys.argv[1]
        started = time.monotonic()
        try:
            faults, count, unwritten = compiled_faults(build)
        except (OSError, ValueError) as error:
            print(f"pragmas: no build graph in {build}/ ({error}): configure it with ninja first")
            return 1
        for fault in faults:
            print(f"pragmas: {fault}")
        later = f" ({unwritten} of sources the build has not written yet left out)" if unwritten else ""
        print(f"pragmas: {count} compiles of {build}/ read again preprocessed in "
              f"{time.monotonic() - started:.0f}s{later}; {len(faults)} faults")
        return 1 if faults else 0
    faults = text_faults()
    for fault in faults:
        print(f"pragmas: {fault}")
    print(f"pragmas: {len(faults)} pragmas that are not #pragma once")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
