"""The compiles a build runs, from ninja's own graph of it, for the checks of what the compiler is given
(warnings.py) and what it reads (pragmas.py, headers.py).

Every object of every target is a compile, with its command as ninja runs it (`ninja -t compdb -x`:
the launcher in front and any response file ninja writes spelt out), whatever the target says of
compile_commands.json. Each compile is one source file with the compiler's words, the launcher it runs
under, and the project sources it stands for: its own source, or each one a batch
(cmake/KeldraBatches.cmake) includes. What else the build writes and compiles (the precompiled
headers, the page's asset tables) stands for none.
"""
import json
import os
import shlex
import subprocess
import threading

from includes import is_project_file, sources_of

# What a compile writes: an object, or a precompiled header.
OUTPUTS = (".o", ".obj", ".gch", ".pch")


class Compile:
    def __init__(self, root, build, entry, compilers):
        self.directory = entry["directory"]
        self.command = entry["command"]
        words = shlex.split(self.command)
        # The launcher is what runs before the compiler the build was configured with.
        at = next((i for i, word in enumerate(words) if real(word, self.directory) in compilers), None)
        self.launcher = words[:at] if at is not None else words
        self.words = words[at:] if at is not None else []
        self.file = os.path.realpath(os.path.join(self.directory, entry["file"]))
        self.out = entry.get("output")
        inside = os.path.relpath(self.file, root).replace(os.sep, "/")
        written = os.path.relpath(self.file, os.path.realpath(build)).replace(os.sep, "/")
        # Neither in the checkout nor in the build: a source no check can hold to the checkout's rules
        # (warnings.py refuses it; pragmas.py reads it all the same).
        self.outside = inside.startswith("..") and written.startswith("..")
        self.name = inside if not inside.startswith("..") else self.file if self.outside else written
        self.batch = not written.startswith("..") and "/batches/" in "/" + written
        if is_project_file(inside) or self.batch:
            self.sources = sources_of(root, self.file)
        else:
            self.sources = []

    def output(self):
        return self.words[self.words.index("-o") + 1] if "-o" in self.words else self.out


def real(word, directory):
    """The file a command's word names, as a path with no links; the word itself when it names none."""
    if os.sep not in word:
        return word
    return os.path.realpath(os.path.join(directory, word))


def compilers(build):
    """The compilers the build was configured with (CMakeCache.txt), as real paths."""
    found = set()
    for language in ("CXX", "C"):
        value = cache_value(build, f"CMAKE_{language}_COMPILER")
        if value:
            found.add(os.path.realpath(value))
    return found


def compiles(root, build):
    """Every compile of the build, from ninja's graph. Raises OSError or ValueError when the build has
    no such graph (not configured, or not for ninja)."""
    build = os.path.abspath(build)
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        raise OSError(f"no build.ninja in {build}")
    ninja = cache_value(build, "CMAKE_MAKE_PROGRAM") or "ninja"
    done = subprocess.run([ninja, "-C", build, "-t", "compdb", "-x"], capture_output=True, text=True)
    if done.returncode != 0:
        raise ValueError(f"ninja -t compdb failed: {done.stderr.strip()}")
    known = compilers(build)
    return [Compile(str(root), build, entry, known) for entry in json.loads(done.stdout)
            if entry.get("output", "").endswith(OUTPUTS) and entry.get("command")]


def dropping(words, with_value, alone):
    """The words without the flags of `alone`, and without those of `with_value` and the word after each."""
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in with_value:
            skip = True
        elif word not in alone:
            kept.append(word)
    return kept


# Flags that make a folder one of system headers, its path the next word or joined to them.
SYSTEM_FOLDER_FLAGS = ("-isystem", "-idirafter", "-iwithprefix", "-iwithprefixbefore", "--system-header-prefix",
                       "-cxx-isystem")
# Those whose path is a folder as it is written (-iwithprefix's is read after -iprefix's, and
# --system-header-prefix names the start of a header's name): the folders the compile's own headers
# may come from.
FOLDER_FLAGS = ("-isystem", "-idirafter", "-cxx-isystem")
# The flags that change where a compiler looks for its own headers.
# (Not --sysroot: another system's headers are none of this one's, and scripts/warnings.py refuses it.)
DEFAULTS_FLAGS = ("-stdlib", "-nostdinc", "-nostdlibinc", "--target", "-target", "--gcc-toolchain", "-m32", "-m64",
                  "-mx32")


def system_folder_words(words):
    """Each folder the words make one of system headers: (the flag as written, the folder)."""
    for index, word in enumerate(words):
        for flag in SYSTEM_FOLDER_FLAGS:
            if word == flag and index + 1 < len(words):
                yield flag, words[index + 1]
            elif word.startswith(flag) and word != flag and not any(
                    word.startswith(longer) for longer in SYSTEM_FOLDER_FLAGS if len(longer) > len(flag)):
                yield flag, word[len(flag):].lstrip("=")


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


# The environment's folders of headers, system ones but for CPATH's.
FOLDER_VARIABLES = {"CPATH", "C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH", "OBJCPLUS_INCLUDE_PATH"}
_defaults, _defaults_lock = {}, threading.Lock()


def default_folders(words, language):
    """The folders a compiler takes its own system headers from unless told others, as it says them
    (`-E -v`), for the words that change them."""
    key = [words[0]]
    for index, word in enumerate(words[1:], 1):
        if word.startswith(DEFAULTS_FLAGS):
            key.append(word)
            if word == "-target" and index + 1 < len(words):
                key.append(words[index + 1])
    key = (tuple(key), language)
    with _defaults_lock:
        if key not in _defaults:
            # Without the variables that add folders to the list: what they name is no folder of the
            # compiler's own.
            environment = {name: value for name, value in os.environ.items() if name not in FOLDER_VARIABLES}
            done = subprocess.run(list(key[0]) + ["-x", language, "-E", "-v", "-"], stdin=subprocess.DEVNULL,
                                  capture_output=True, text=True, env=environment)
            folders, listing = [], False
            for line in done.stderr.splitlines():
                if line.startswith("#include <...> search starts here"):
                    listing = True
                elif line.startswith("End of search list"):
                    listing = False
                elif listing and line.startswith(" "):
                    folders.append(os.path.realpath(line.strip().removesuffix(" (framework directory)")))
            _defaults[key] = tuple(folders)
        return _defaults[key]


def installation(folder):
    """Where a compiler's own folder of headers was installed: the folder above its `include`."""
    parts = folder.split(os.sep)
    if "include" in parts[1:]:
        above = os.sep.join(parts[:parts.index("include", 1)])
        if above:
            return above
    return folder


def system_folders(run, root, build):
    """The folders a compile takes system headers from: the compiler's own, and those its words name
    inside the installation the compiler's own are in (the libraries' headers the system's packages
    put there); never the checkout or the build, whose files are the project's whatever a flag says,
    nor a folder anywhere else the build could write a header to."""
    language = "c" if run.file.endswith(".c") else "c++"
    own = default_folders(run.words, language)
    installed = {installation(folder) for folder in own}
    named = [os.path.realpath(os.path.join(run.directory, folder))
             for flag, folder in system_folder_words(run.words) if flag in FOLDER_FLAGS]
    ours = (os.path.realpath(root), os.path.realpath(build))
    return tuple(folder for folder in own + tuple(f for f in named if any(inside(f, i) for i in installed))
                 if not any(inside(folder, mine) or inside(mine, folder) for mine in ours))


def cache_value(build, name):
    """A value of the build's CMakeCache.txt, None when it has none."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    return None
