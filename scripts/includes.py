"""The project's includes as the compiler finds them, for the include checks (layers.py, floors.py).

The checks read the graph from `#include "QuorvelCore/Area/Header.h"`. The compiler finds the same
header through other spellings too: `<QuorvelCore/…>` (the root is an include folder), `"../Area/…"`
or a bare name beside the including file, a path with `./`, a macro. An edge written so would pass a
check that reads text, so every directive is resolved here as the compiler resolves it (a quoted name
in the including file's folder first, then in the root), and a project file reached by any spelling
but the root-relative one in double quotes is refused. A directive the checks cannot read (a name
through a macro) is refused too.
"""
import os
import re

# `#include`, `#include_next` and `#import` all include, with spaces or comments around the `#`.
DIRECTIVE = re.compile(
    r"^[ \t]*#[ \t]*(?:/\*.*?\*/[ \t]*)*(include_next|include|import)\b[ \t]*(?:/\*.*?\*/[ \t]*)*(.*)$", re.M)
NAME = re.compile(r'"([^"]*)"|<([^>]*)>')


def joined(text):
    """The text with backslash-newlines spliced, as the preprocessor reads it (each splice a NUL)."""
    return text.replace("\\\n", "\x00")


def resolve(root, relative, name, quoted):
    """The project file the compiler takes for `name` from `relative`, relative to the root, or None."""
    folders = [os.path.dirname(relative)] if quoted else []
    for folder in folders + [""]:
        candidate = os.path.normpath(os.path.join(root, folder, name))
        inside = os.path.relpath(candidate, root)
        if not inside.startswith("..") and os.path.isfile(candidate):
            return inside.replace(os.sep, "/")
    return None


def refused_forms(root, files):
    """The faults of each project include not written "Tree/Area/Header.h": "file:line: what to write".

    `files` gives (relative path, text) pairs.
    """
    faults = []
    root = str(root)
    for relative, text in files:
        text = joined(text)
        for match in DIRECTIVE.finditer(text):
            line = text.count("\n", 0, match.start()) + text.count("\x00", 0, match.start()) + 1
            where = f"{relative}:{line}"
            written = match.group(2).replace("\x00", "").strip()
            name = NAME.match(written)
            if name is None:
                faults.append(f"{where}: an include through a macro ({written}): name the header")
                continue
            quoted = name.group(1) is not None
            header = name.group(1) if quoted else name.group(2)
            found = resolve(root, relative, header, quoted)
            if found is None:
                continue
            if match.group(1) != "include":
                faults.append(f"{where}: #{match.group(1)} {written}: write #include \"{found}\"")
            elif not quoted or header != found:
                faults.append(f"{where}: {written} reaches {found}: write it \"{found}\"")
    return faults
