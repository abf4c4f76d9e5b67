#!/usr/bin/env python3
"""Refuses a pragma that silences the compiler: no source of the project turns a warning off.

CI builds with every warning an error, so a `#pragma GCC diagnostic ignored "-W…"` (or `warning`,
or clang's, or `system_header`, which silences a whole header) would let a fault through on the one
line that says so. The only pragma a project file may hold is `#pragma once`.

Two readings, CI runs both:
- the text of every source and header of the checkout, wherever it lies (git's list of it), as the
  preprocessor reads its directives (scripts/includes.py: splices joined, comments out), the pragma
  operators `_Pragma(…)` and `__pragma(…)` refused wherever they are, and so are `#line` and GNU line
  markers (`# 1 "file" 3`), which make the compiler read what follows as another file's, a system
  header's with flag 3: quick, before any build, and over files no build compiles;
- what the compiler read: each compile of a build (every one of ninja's graph, scripts/compiles.py) run
  again with -E, without its launcher. A file is a system header only where the compiler took it from
  one of its system folders (its own, or one -isystem names, never the checkout or the build); in any
  other file it read, the checkout's, the build's or elsewhere, every #pragma the preprocessed text
  holds at one of its lines is refused, whatever brought it there (a `.def` or other included fragment,
  a macro's `_Pragma`, a raw string that fools a reader of the text), as are its line markers, its
  being read as a system header and its being included ahead of the source (-include, -imacros),
  but for the precompiled header CMake writes. A compile whose source is not there to read (one the
  build writes and takes away once compiled) fails the check.
In both, a form feed or a vertical tab is a space in a directive, as the compilers read it.

    python3 scripts/pragmas.py          check the text of every source and header of the checkout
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
from compiles import compiles, dropping, inside, system_folders  # noqa: E402
from includes import KINDS, plain  # noqa: E402

# The white space a directive may hold: the compilers take a form feed and a vertical tab for a space
# there, before the `#` as after it.
SPACE = r"[ \t\f\v]*"
# A directive's `#`, or its digraph `%:`.
PRAGMA = re.compile(rf"^{SPACE}(?:#|%:){SPACE}pragma\b{SPACE}(.*)$", re.M)
OPERATOR = re.compile(r"\b(_Pragma|__pragma)\b|\bPragma\s*##|##\s*_?Pragma\b")
# `#line` or a GNU line marker (`# 1 "file" 3`): what follows is read as the line and the file it
# names, a system header's with flag 3.
LINE = re.compile(rf"^{SPACE}(?:#|%:){SPACE}(?:line\b|[0-9])[^\n]*", re.M)
MARKED = ("a line marker: the compiler takes what follows for the file and line it names, a system "
          "header's (whose warnings are left out) with flag 3; only the compiler writes them")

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
    return faults + marker_faults(relative, text)


def shown_text(text):
    """A directive as a fault shows it: a form feed or vertical tab spelt out, as it is no space to see."""
    return text.strip(" \t\f\v").replace("\f", "\\f").replace("\v", "\\v")


def marker_faults(relative, text):
    """The line markers and `#line`s of a file's text (read as plain())."""
    return [f"{relative}:{text.count(chr(10), 0, match.start()) + 1}: {shown_text(match.group(0))}: {MARKED}"
            for match in LINE.finditer(text)]


def checkout_files(folder):
    """Every source and header of the checkout, wherever it is (a header in cmake/ as much as one of
    the project's folders): those git keeps and those it would, as paths relative to the folder."""
    done = subprocess.run(["git", "-C", str(folder), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                          capture_output=True, text=True, check=True)
    return sorted({name for name in done.stdout.split("\0")
                   if name.endswith(KINDS) and "node_modules/" not in name and os.path.isfile(os.path.join(folder, name))})


def text_faults(folder=root):
    faults = []
    for relative in checkout_files(folder):
        with open(os.path.join(folder, relative), encoding="utf-8", errors="replace") as f:
            faults += faults_of(relative, f.read())
    return faults


# What makes a compile a build step rather than a reading: its output, its object and its
# dependency file.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD"}
# The preprocessed text's directives: a line marker (# line "file" flags…) or a pragma.
DIRECTIVES = re.compile(rb"^#[^\n]*", re.M)
MARKER = re.compile(rb'^# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')
# The names the compiler gives what it reads before the source: its own definitions and the
# command line's.
COMPILER_OWN = {"<built-in>", "<command-line>", "<command line>"}
# The precompiled header CMake writes for a target (target_precompile_headers), included ahead of
# each of its sources: a prologue that makes it a system header, then the headers it lists.
PCH_HEADER = re.compile(r"(^|/)CMakeFiles/[^/]+\.dir/cmake_pch\.(hxx|h)$")
PCH_LINES = re.compile(r'/\* generated by CMake \*/|#pragma (GCC|clang) system_header|#ifdef __cplusplus|'
                       r'#endif // __cplusplus|#include (<[^<>"]+>|"[^<>"]+")')


def preprocessing(run):
    words = dropping(run.words, DROP_WITH_VALUE, DROP)
    # gcc marks the tokens of a system header's macro as the system header's, line markers and all,
    # unless told to give them the place they are expanded at.
    if "clang" not in os.path.basename(os.path.realpath(shutil.which(words[0]) or words[0])):
        words.append("-ftrack-macro-expansion=0")
    return dropping_precompiled(words) + ["-E"]


def dropping_precompiled(words):
    """The words without clang's use of a precompiled header, whose text it would leave out of what
    it prints: the header it was made from is read again instead (gcc reads it with -E anyway)."""
    kept, index = [], 0
    while index < len(words):
        if words[index] == "-include-pch":
            index += 2
        elif words[index:index + 2] == ["-Xclang", "-include-pch"]:
            index += 4
        else:
            kept.append(words[index])
            index += 1
    return kept


class Reader:
    """What the files a build's compiles read are: where each lies, and what its text holds, known once
    for every compile."""

    def __init__(self, build):
        self.build = os.path.realpath(build)
        self.paths, self.texts, self.systems = {}, {}, {}

    def path(self, directory, name):
        key = (directory, name)
        if key not in self.paths:
            # A name in angle brackets is no file: the compiler's own, or one a line marker made up.
            pseudo = name.startswith("<") and name.endswith(">")
            self.paths[key] = name if pseudo else os.path.realpath(os.path.join(directory, name))
        return self.paths[key]

    def is_system(self, folders, path):
        """Whether the compiler took the file from one of its system folders (or it is the compiler's own)."""
        key = (folders, path)
        if key not in self.systems:
            self.systems[key] = path in COMPILER_OWN or any(inside(path, folder) for folder in folders)
        return self.systems[key]

    def shown(self, path):
        """A file as a fault names it: relative to the checkout when it is the checkout's."""
        if path.startswith("<"):
            return path
        inside = os.path.relpath(path, root)
        return path if inside.startswith("..") else inside.replace(os.sep, "/")

    def precompiled_header(self, path):
        """Whether the file is a precompiled header CMake wrote into the build, as CMake writes it."""
        if path not in self.texts:
            self.texts[path] = self.read(path)
        lines, _ = self.texts[path]
        return (PCH_HEADER.search(path) is not None and path.startswith(self.build + os.sep) and lines is not None
                and all(PCH_LINES.fullmatch(line.strip()) for line in lines if line.strip()))

    def markers(self, path):
        """The line markers and `#line`s of a file's text."""
        if path not in self.texts:
            self.texts[path] = self.read(path)
        return self.texts[path][1]

    def read(self, path):
        if path.startswith("<") or not os.path.isfile(path):
            return None, []
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        return text.splitlines(), marker_faults(self.shown(path), plain(text))


def read_faults(run, reader):
    """The faults of what one compile read: (fault, where it was read) each.

    A file counts as a system header only where the compiler takes it from one of its system folders
    (compiles.system_folders: never the checkout or the build); every other file read, whatever its
    folder and whatever the markers call it, holds no pragma but #pragma once, no line marker, is not
    read as a system header, and is not included ahead of the source (-include, -imacros) unless it is
    the precompiled header CMake writes."""
    if not run.words:
        return [(f"{run.name}: its command runs no compiler the build was configured with", run.name)]
    done = subprocess.run(preprocessing(run), cwd=run.directory, capture_output=True)
    if done.returncode != 0:
        error = done.stderr.decode(errors="replace").strip().splitlines()[:5]
        return [(f"{run.name}: preprocessing failed: {' / '.join(error)}", run.name)]
    folders = system_folders(run, root, reader.build)

    def is_system(path):
        return reader.is_system(folders, path)

    out = done.stdout
    faults = []
    current, line, since = None, 0, 0
    # A file outside the system folders marked as a system header's (flag 3): a system macro's
    # expansion when the next marker goes back to the same file unmarked, else the file itself read as
    # a system header (`#pragma GCC system_header`, or a line marker).
    system = None
    read = {run.file}

    def read_as_system(path):
        faults.append((f"{reader.shown(path)}: read as a system header, whose warnings are left out: only "
                       "the system folders of the compiler's installation hold system headers, and no pragma "
                       "or line marker makes one", run.name))

    for match in DIRECTIVES.finditer(out):
        text = match.group(0)
        marker = MARKER.match(text)
        if marker:
            was = current
            current = reader.path(run.directory, marker.group(2).decode(errors="replace"))
            flags = marker.group(3).split()
            if system and (current != system or b"3" in flags or b"1" in flags or b"2" in flags):
                read_as_system(system)
            system = current if b"3" in flags and not is_system(current) else None
            if system and reader.precompiled_header(current):
                system = None
            if b"1" in flags:
                read.add(current)
                if was in COMPILER_OWN and not is_system(current) and not reader.precompiled_header(current):
                    faults.append((f"{reader.shown(current)}: included ahead of the source (-include, -imacros) "
                                   "from outside the system folders: include it where it is needed", run.name))
            line, since = int(marker.group(1)), match.end() + 1
        elif current and text.startswith(b"#pragma") and not is_system(current):
            words = text.decode(errors="replace").split()[1:]
            if words != ["once"]:
                at = line + out.count(b"\n", since, match.start())
                faults.append((f"{reader.shown(current)}:{at}: #pragma {' '.join(words)}: only #pragma once "
                               "outside the system headers; mend what the compiler warns of instead of silencing "
                               "it", run.name))
    if system:
        read_as_system(system)
    for path in sorted(read):
        if not is_system(path):
            faults += [(fault, run.name) for fault in reader.markers(path)]
    return faults


def compiled_faults(build):
    """The faults of what every compile of the build read, each once, with the compiles that read it."""
    # A precompiled header's compile reads only the libraries' headers, which its sources read again.
    runs = [run for run in compiles(root, build) if not str(run.output()).endswith((".gch", ".pch"))]
    # A source that is not there cannot be read: one the build writes and took away once compiled, or
    # has not written yet (the check follows the build).
    missing = [run for run in runs if not os.path.isfile(run.file)]
    runs = [run for run in runs if run not in missing]
    reader = Reader(build)
    jobs = int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or os.cpu_count() or 1)
    found = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for faults in pool.map(lambda run: read_faults(run, reader), runs):
            for fault, where in faults:
                found.setdefault(fault, set()).add(where)
    gone = [f"{run.name}: the source of a compile is not there to read (the build took it away once compiled, "
            "or has not written it yet): build first, and keep what the build compiles" for run in missing]
    return gone + [f"{fault} (read by {len(names)} compile{'s' if len(names) > 1 else ''}: "
                   f"{', '.join(sorted(names)[:3])}{', …' if len(names) > 3 else ''})"
                   for fault, names in sorted(found.items())], len(runs)


def main():
    if len(sys.argv) > 1:
        build = sys.argv[1]
        started = time.monotonic()
        try:
            faults, count = compiled_faults(build)
        except (OSError, ValueError) as error:
            print(f"pragmas: no build graph in {build}/ ({error}): configure it with ninja first")
            return 1
        for fault in faults:
            print(f"pragmas: {fault}")
        print(f"pragmas: {count} compiles of {build}/ read again preprocessed in "
              f"{time.monotonic() - started:.0f}s; {len(faults)} faults")
        return 1 if faults else 0
    try:
        faults = text_faults()
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"pragmas: the checkout's files are not known ({error}): run it in a git checkout")
        return 1
    for fault in faults:
        print(f"pragmas: {fault}")
    print(f"pragmas: {len(faults)} pragmas that are not #pragma once, or line markers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
