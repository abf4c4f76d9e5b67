"""The project's include graph, for the include checks (layers.py, floors.py).

Two readings of the graph are held against each other:
- the written one: each directive of each project file, with its line splices joined and its comments
  taken out, resolved as the compiler resolves it (a quoted name in the including file's folder first,
  then in the root). It says which file includes which, so a fault names its line.
- the compiled one: the files each compile of the build really read, from the build's own dependency
  records (`ninja -t deps` for every object, `header-deps.json` for every header compiled alone by
  scripts/headers.py), whatever the spelling that brought them in.
Every project file a compile read must be reached by the written includes of its sources; one that is
not came in through a spelling the written reading missed (a macro, a splice, a trick of the
preprocessor), and is refused. So the checks' graph holds at least what the compiler includes.

A project header written in any spelling but the root-relative one in double quotes is refused too
(`<…>`, `../`, a bare name, `#include_next`, `#import`, a macro), so that the lists read one form.
"""
import json
import os
import re
import subprocess

# The folders of the project's own sources, and the kinds of file each holds.
TOPS = ["QuorvelCore", "QuorvelModels", "server-main", "agent-main", "mcp-main", "desktop", "tests", "bench",
        "fuzz"]
HEADER_KINDS = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".tpp")
SOURCE_KINDS = (".cpp", ".cc", ".cxx", ".c")
KINDS = HEADER_KINDS + SOURCE_KINDS

# `#include`, `#include_next` and `#import` all include.
DIRECTIVE = re.compile(r"^[ \t]*#[ \t]*(include_next|include|import)\b[ \t]*(.*)$", re.M)
NAME = re.compile(r'"([^"]*)"|<([^>]*)>')
# A comment, or a literal that may hold what looks like one.
LEXEMES = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def project_files(root):
    """Every source and header of the project, as paths relative to the root."""
    found = []
    for top in TOPS:
        for folder, folders, files in os.walk(os.path.join(root, top)):
            folders[:] = sorted(f for f in folders if f != "node_modules")
            for name in sorted(files):
                if name.endswith(KINDS):
                    found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def is_project_file(relative):
    return relative.split("/")[0] in TOPS and relative.endswith(KINDS) and "/node_modules/" not in relative


def plain(text):
    """The text as the preprocessor reads its directives: splices joined, each comment one space.

    A line's number stays that of the line it started on: the newlines a splice or a comment took are
    put back at the end of the joined line.
    """
    lines = []
    for line in text.replace("\\\n", "\x00").split("\n"):
        lines.append(line.replace("\x00", "") + "\n" * line.count("\x00"))
    joined = "\n".join(lines)

    def blank(match):
        lexeme = match.group(0)
        if lexeme.startswith(("//", "/*")):
            return " " + "\x01" * lexeme.count("\n")
        return lexeme

    out = LEXEMES.sub(blank, joined)
    # A comment's newlines go after the line it ends on, so that the directive reads as one line.
    fixed = []
    for line in out.split("\n"):
        held = line.count("\x01")
        fixed.append(line.replace("\x01", "") + "\n" * held)
    return "\n".join(fixed)


# The folders the build names as include folders: the root, and the tests' own.
INCLUDE_FOLDERS = ["", "tests"]
# The files held to the one spelling: those of the areas the lists name.
AREA_TOPS = ("QuorvelCore", "QuorvelModels", "server-main", "agent-main", "mcp-main", "desktop")


def resolve(root, relative, name, quoted):
    """The project file the compiler takes for `name` from `relative`, relative to the root, or None."""
    folders = [os.path.dirname(relative)] if quoted else []
    for folder in folders + INCLUDE_FOLDERS:
        candidate = os.path.normpath(os.path.join(root, folder, name))
        inside = os.path.relpath(candidate, root)
        if not inside.startswith("..") and os.path.isfile(candidate):
            return inside.replace(os.sep, "/")
    return None


class Written:
    """The written includes of every project file: `edges[file]` lists (line, included file), and
    `faults` the directives in a spelling the checks refuse."""

    def __init__(self, root, files=None):
        self.root = str(root)
        self.edges, self.faults = {}, []
        for relative in files if files is not None else project_files(self.root):
            with open(os.path.join(self.root, relative), encoding="utf-8", errors="replace") as f:
                self.edges[relative] = self.read(relative, f.read())

    def read(self, relative, text):
        found = []
        text = plain(text)
        for match in DIRECTIVE.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            where = f"{relative}:{line}"
            written = match.group(2).strip()
            name = NAME.match(written)
            if name is None:
                self.faults.append(f"{where}: an include through a macro ({written}): name the header")
                continue
            quoted = name.group(1) is not None
            header = name.group(1) if quoted else name.group(2)
            target = resolve(self.root, relative, header, quoted)
            if target is None:
                continue
            found.append((line, target))
            if relative.split("/")[0] not in AREA_TOPS:
                continue
            if match.group(1) != "include":
                self.faults.append(f"{where}: #{match.group(1)} {written}: write #include \"{target}\"")
            elif not quoted or header != target:
                self.faults.append(f"{where}: {written} reaches {target}: write it \"{target}\"")
        return found

    def reach(self, sources):
        """Every project file the written includes of `sources` lead to, the sources among them."""
        seen, todo = set(sources), list(sources)
        while todo:
            for _, target in self.edges.get(todo.pop(), ()):
                if target not in seen:
                    seen.add(target)
                    todo.append(target)
        return seen


def relative_to(root, build, path):
    full = os.path.realpath(os.path.join(build, path))
    inside = os.path.relpath(full, root).replace(os.sep, "/")
    return None if inside.startswith("..") else inside


def object_reads(root, build):
    """Each object of the build with what its compile read (ninja's deps): object -> (its source, the
    project files read). A source the build writes (a batch of several) is kept by its full path."""
    listed = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
    units, current, files = {}, None, None
    for line in listed.splitlines():
        if line and not line[0].isspace():
            target = line.split(":", 1)[0]
            current, files = (target, []) if target.endswith(".o") else (None, None)
            if current:
                units[current] = files
        elif current is not None and line.strip():
            files.append(line.strip())
    reads = {}
    for target, files in units.items():
        if not files:
            continue
        source = os.path.realpath(os.path.join(build, files[0]))
        read = {r for r in (relative_to(root, build, f) for f in files[1:]) if r and is_project_file(r)}
        reads[target] = (source, read)
    return reads


def header_reads(build):
    """Each header compiled alone (scripts/headers.py) with the project files it read."""
    path = os.path.join(build, "header-deps.json")
    with open(path, encoding="utf-8") as f:
        return {header: set(deps) for header, deps in json.load(f).items()}


def sources_of(root, source):
    """The project sources a compile stands for: its own source, or each one a batch the build wrote
    includes."""
    inside = os.path.relpath(source, root).replace(os.sep, "/")
    if is_project_file(inside):
        return [inside]
    with open(source, encoding="utf-8", errors="replace") as f:
        text = plain(f.read())
    found = []
    for match in DIRECTIVE.finditer(text):
        name = NAME.match(match.group(2).strip())
        if name:
            target = resolve(root, "", name.group(1) or name.group(2), False)
            if target and is_project_file(target):
                found.append(target)
    return found


def compiled_faults(root, build, written):
    """Each project file a compile of `build` read that the written includes of its sources do not
    reach, and each project source or header the records miss: "what: why"."""
    root = str(root)
    faults = []
    try:
        objects = object_reads(root, build)
        headers = header_reads(build)
    except (OSError, ValueError, subprocess.CalledProcessError) as error:
        return [f"no dependency records in {os.path.relpath(build, root)}/ ({error}): "
                "bash scripts/includes-check.sh builds and reads them"], 0
    covered = set(headers)
    units = []
    for target, (source, read) in sorted(objects.items()):
        if not os.path.isfile(source):
            continue  # the record of a source taken out of the build since: ninja keeps it
        sources = sources_of(root, source)
        covered.update(sources)
        units.append((target, sources, read))
    # A header that is gone since it was last compiled alone has nothing left to check.
    units += [(header, [header], read) for header, read in sorted(headers.items()) if header in written.edges]
    for unit, sources, read in units:
        hidden = sorted(read - written.reach(sources))
        for header in hidden:
            faults.append(f"{unit} reads {header}, which no include written in its sources leads to: "
                          f"write it #include \"{header}\" on a line of its own")
    # A check that saw only part of the tree passes what it did not see. The fuzz harnesses build in
    # the clang build alone, and tests/compile holds sources the tests compile to see them refused.
    for relative in sorted(written.edges):
        if relative not in covered and not relative.startswith(("fuzz/", "tests/compile/")):
            faults.append(f"{relative} is in no compile of {os.path.relpath(build, root)}/ and no header "
                          "compiled alone: bash scripts/includes-check.sh builds them all")
    return faults, len(units)


def graph(root, build):
    """The written includes of the project and every fault of the two readings: (Written, faults)."""
    written = Written(root)
    faults, _ = compiled_faults(root, build, written)
    return written, written.faults + faults
