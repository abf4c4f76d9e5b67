#!/usr/bin/env python3
"""Refuses a compile of the project given fewer warnings than the project's set: the check reads what
the build gives the compiler (every compile of ninja's graph, scripts/compiles.py), whatever CMake line
put it there.

Every compile of a project source, a batch of them (cmake/KeldraBatches.cmake) or a file the build
writes must be given each `on` flag of cmake/warnings.txt, and -Werror when the build was configured
with KELDRA_WARNINGS_AS_ERRORS on; no flag that turns a warning off may reach it but the `off` ones
that list keeps, each with its reason, where the list says, in whatever spelling the compiler takes
(`--warn-no-…` is `-Wno-…`, `--no-warnings` and gcc's starts of it `-w`). A source from outside the
checkout and the build is refused: no check holds it to the project's rules. Nor may a flag reach it by
a road this check cannot read: a launcher but ccache as CMakeLists.txt sets it, a compiler or ccache that is a
script or the checkout's, a response file, a specs or configuration file, another folder for the
compiler's own programs or the system's headers, a plugin, or the environment variables that do any
of these. What the compiler reads ahead of a source (-include, a line marker) is pragmas.py's.

    python3 scripts/warnings.py [build folder, build by default]   print each fault, exit 1 on any
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # the shared readers leave no cache in the tree
from compiles import cache_value, compiles, real, system_folder_words  # noqa: E402

root = pathlib.Path(__file__).resolve().parent.parent
LIST = "cmake/warnings.txt"
SCOPES = ("everywhere", "batches")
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


def inside_checkout(path, directory, build=None):
    """Whether the path is a file or folder of the checkout, or of the build when one is given."""
    full = os.path.realpath(os.path.join(directory, path))
    return any(not os.path.relpath(full, folder).startswith("..")
               for folder in (root, os.path.realpath(build) if build else root))


# The long spellings of warning flags the compilers take (each tried with g++ and clang++): gcc and
# clang read `--warn-X` as `-WX`, clang `--warn-=X` too, both `--no-warnings` as `-w`, and gcc takes
# any start of a long option's name that is long enough to name one alone (`--no-w`, `--no-warn`, …);
# clang reads `--no-pedantic` as `-no-pedantic`, which takes back `-pedantic`.
LONG_WARNINGS = ("--warn-=", "--warn-")
NO_WARNINGS, NO_WARNINGS_START = "--no-warnings", "--no-w"


def short_spelling(word):
    """A warning flag as the compiler reads it: its long spelling as the short one, any other word as it is."""
    for long in LONG_WARNINGS:
        if word.startswith(long):
            return "-W" + word[len(long):]
    if word.startswith(NO_WARNINGS_START) and NO_WARNINGS.startswith(word):
        return "-w"
    return "-no-pedantic" if word == "--no-pedantic" else word


def silencing(words, directory, build):
    """The words of a compile that turn a warning off, each with why it does: a long spelling as it is
    written, read as its short one (and so never one of the list's `off` flags, which are written short)."""
    found = []
    for word in words:
        parts = word.split(",")[1:] if word.startswith(("-Wp,", "-Wa,")) else [word]
        for written in parts:
            part = short_spelling(written)
            why = None
            if part.startswith("-Wno-"):
                why = "turns a warning off"
            elif part == "-w":
                why = "turns every warning off"
            elif part == "-no-pedantic":
                why = "turns -pedantic's warnings off"
            elif part == "-fpermissive":
                why = "makes some errors warnings"
            elif LEVEL_OFF.match(part):
                why = "turns a warning off"
            if why:
                found.append((written, why if part == written else f"is {part} spelt long, which {why}"))
    for flag, folder in system_folder_words(words):
        if folder and inside_checkout(folder, directory, build):
            found.append((f"{flag} {folder}", "makes the checkout's or the build's headers system headers, "
                          "whose warnings are left out"))
    return found


# The variables the project's launcher sets for ccache (CMakeLists.txt), none of which hands the
# compiler a flag.
CCACHE_SETTINGS = {"CCACHE_SLOPPINESS", "CCACHE_BASEDIR", "CCACHE_NOHASHDIR"}
# Flags that hand the compiler flags from a file, or run it from programs other than its own: the
# joined forms (-specs=…, -B…, -fplugin=…) too.
FOREIGN = (("@", "reads its flags from a response file"),
           ("-specs", "reads a specs file, which can add any flag"),
           ("--specs", "reads a specs file, which can add any flag"),
           ("--config", "reads a configuration file of flags"),
           ("--sysroot", "takes the system's headers from another folder, whose warnings are left out"),
           ("-isysroot", "takes the system's headers from another folder, whose warnings are left out"),
           ("-B", "takes the compiler's own programs and specs from another folder"),
           ("--prefix", "takes the compiler's own programs and specs from another folder"),
           ("-wrapper", "runs the compiler's own programs under another"),
           ("-fplugin", "loads a plugin into the compiler"),
           ("-fpass-plugin", "loads a plugin into the compiler"))
# The flags whose value may follow them with nothing between.
JOINED = ("@", "-B", "-isysroot")
# What the environment can hand a compile, each with why: read where the check runs, as the build that
# follows it runs there.
ENVIRONMENT = (("GCC_EXEC_PREFIX", "takes gcc's own programs and specs from another folder"),
               ("COMPILER_PATH", "takes gcc's own programs from other folders"),
               ("CCC_OVERRIDE_OPTIONS", "edits every clang command line"),
               ("CCACHE_PREFIX", "runs every compile under another program"),
               ("CCACHE_PREFIX_CPP", "runs every preprocessing under another program"))
SYSTEM_PATHS = ("C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH")


def is_program(path):
    """A compiled program: an ELF file, not a script that could add to its command line."""
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def foreign_program(path, build):
    """Why the program at `path` may not run a compile, or None."""
    for folder in (root, os.path.realpath(build)):
        if not os.path.relpath(path, folder).startswith(".."):
            return "is a file of the checkout or the build, not the installed program"
    if not is_program(path):
        return "is not a compiled program (a script can add flags)"
    return None


def launcher_faults(run, build, ccache):
    """What is wrong with the launcher and the compiler of a compile: anything but ccache, as the project
    sets it, in front of the compiler the build was configured with."""
    if not run.words:
        return [(" ".join(run.launcher[:3]), "runs no compiler the build was configured with (CMakeCache.txt)")]
    faults = []
    words = list(run.launcher)
    cmake = cache_value(build, "CMAKE_COMMAND")
    if len(words) >= 3 and cmake and real(words[0], run.directory) == os.path.realpath(cmake) and words[1:3] == ["-E", "env"]:
        words = words[3:]
        while words and "=" in words[0] and not words[0].startswith("-"):
            name = words.pop(0).split("=", 1)[0]
            if name not in CCACHE_SETTINGS:
                faults.append((f"{name}=", "is set for the compile by its launcher: only "
                               f"{', '.join(sorted(CCACHE_SETTINGS))} are"))
        if not words:
            faults.append((" ".join(run.launcher), "sets variables for a compile without ccache"))
    if words and not (len(words) == 1 and ccache and real(words[0], run.directory) == ccache):
        faults.append((" ".join(words), "runs the compiler under a launcher: only ccache may "
                       "(CMAKE_CXX_COMPILER_LAUNCHER, RULE_LAUNCH_COMPILE)"))
    for program in ([words[0]] if words and not faults else []) + [run.words[0]]:
        why = foreign_program(real(shutil.which(program) or program, run.directory), build)
        if why:
            faults.append((program, why))
    return faults


def abbreviates(word, flag):
    """Whether the word is a long flag's start that gcc takes for it (`--spec` for `--specs`)."""
    name = word.split("=", 1)[0]
    return flag.startswith("--") and len(name) > 3 and flag.startswith(name)


def foreign_flags(words):
    """The words of a compile that hand it flags by another road, each with why."""
    found = []
    for index, word in enumerate(words):
        for flag, why in FOREIGN:
            if word == flag or abbreviates(word, flag) or (
                    word.startswith(flag) and (flag in JOINED or word[len(flag)] in "=-")):
                found.append((word if word != flag or index + 1 >= len(words) else f"{word} {words[index + 1]}", why))
        if word == "-Xclang" and index + 1 < len(words) and words[index + 1] in ("-load", "-plugin", "-add-plugin"):
            found.append((f"{word} {words[index + 1]}", "loads a plugin into the compiler"))
        if any(c in word for c in ";|&<>`") or "$(" in word:
            found.append((word, "makes the compile more than one command of the shell"))
    return found


def environment_faults():
    """What the environment the build runs in hands its compiles by another road."""
    faults = [f"{name} is set: it {why}" for name, why in ENVIRONMENT if os.environ.get(name)]
    for name in SYSTEM_PATHS:
        for folder in os.environ.get(name, "").split(os.pathsep):
            if folder and inside_checkout(folder, os.getcwd()):
                faults.append(f"{name} names {folder}: it makes the checkout's headers system headers, "
                              "whose warnings are left out")
    if shutil.which("ccache"):
        for key in ("prefix_command", "prefix_command_cpp"):
            done = subprocess.run(["ccache", "-k", key], capture_output=True, text=True)
            if done.returncode == 0 and done.stdout.strip():
                faults.append(f"ccache's {key} is {done.stdout.strip()}: it runs every compile under another program")
    return faults


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    on, off, faults = read_list()
    try:
        runs = compiles(root, build)
        errors_on = (cache_value(build, "KELDRA_WARNINGS_AS_ERRORS") or "OFF").upper() in ("ON", "1", "TRUE", "YES")
    except (OSError, ValueError) as error:
        print(f"warnings: no build graph in {build}/ ({error}): configure it with ninja first")
        return 1
    wanted = on + (["-Werror"] if errors_on else [])
    ccache_program = cache_value(build, "CCACHE_PROGRAM")
    ccache = os.path.realpath(ccache_program) if ccache_program and ccache_program != "CCACHE_PROGRAM-NOTFOUND" else None
    faults += environment_faults()
    # The same fault in many compiles (a flag given to a whole target) is one fault, with where.
    by_fault = {}
    checked = 0
    sources = set()
    for run in runs:
        checked += 1
        if run.outside:
            by_fault.setdefault("a source from outside the checkout and the build: the build compiles the "
                                "checkout's sources and what it writes into its own folder alone; keep the source "
                                "in the checkout", []).append(run.name)
        sources.update(run.sources)
        for word, why in launcher_faults(run, build, ccache) + foreign_flags(run.words):
            by_fault.setdefault(f"{word} {why}: give the compiler its flags in CMakeLists.txt", []).append(run.name)
        for flag in wanted:
            if flag not in run.words:
                by_fault.setdefault(f"{flag} is not given", []).append(run.name)
        for word, why in silencing(run.words, run.directory, build):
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
