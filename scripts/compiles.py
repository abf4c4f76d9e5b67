"""The compiles a build runs, from its compile_commands.json, for the checks of what the compiler is
given (warnings.py) and what it reads (pragmas.py).

Each compile is one source file with its words as the build runs them, and the project sources it
stands for: its own source, or each one a batch (cmake/KeldraBatches.cmake) includes. What else the
build writes and compiles (the precompiled headers, the page's asset tables) stands for none.
"""
import json
import os
import shlex

from includes import is_project_file, sources_of


class Compile:
    def __init__(self, root, build, entry):
        self.directory = entry["directory"]
        self.words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        self.file = os.path.realpath(os.path.join(self.directory, entry["file"]))
        inside = os.path.relpath(self.file, root).replace(os.sep, "/")
        written = os.path.relpath(self.file, os.path.realpath(build)).replace(os.sep, "/")
        # Neither in the checkout nor written by the build: someone else's source, left alone.
        self.outside = inside.startswith("..") and written.startswith("..")
        self.name = inside if not inside.startswith("..") else self.file if self.outside else written
        # Written by the build (a batch, a precompiled header's source, an asset table) rather than kept.
        self.generated = not self.outside and not is_project_file(inside)
        self.batch = not written.startswith("..") and "/batches/" in "/" + written
        if is_project_file(inside) or self.batch:
            self.sources = sources_of(root, self.file)
        else:
            self.sources = []

    def output(self):
        return self.words[self.words.index("-o") + 1] if "-o" in self.words else None


def compiles(root, build):
    """Every compile of the build. Raises OSError or ValueError without its compile commands."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return [Compile(str(root), build, entry) for entry in json.load(f)]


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


def cache_value(build, name):
    """A value of the build's CMakeCache.txt, None when it has none."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    return None
