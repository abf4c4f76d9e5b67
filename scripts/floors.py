#!/usr/bin/env python3
"""Checks that the core's areas include only their own floor or the floors below it.

Each area of QuorvelCore/ stands on a floor; a file may include headers of its own area, of any area
on a lower floor, and of an area on its own floor. An include that points to a higher floor is a fault,
unless it is one of the known ones listed in scripts/floors-known.txt: those are the includes still to
be moved, and the list may only shrink. A known include that is gone must leave the list too, so the
list says exactly what is left. A core header included in any spelling but "QuorvelCore/Area/Header.h"
(`<…>`, `../`, a bare name, a macro) is refused too, since the check reads that spelling only.

    python3 scripts/floors.py           check, print what is wrong, exit 1 on any fault
    python3 scripts/floors.py --known   print the list of upward includes as they stand today
"""
import pathlib
import re
import sys

sys.dont_write_bytecode = True  # the shared reader leaves no cache in the tree
from includes import refused_forms  # noqa: E402

FLOORS = [
    ["Base"],
    ["Records"],
    ["Vocabulary"],
    ["Strings"],
    ["Database"],
    ["Web", "Secrets"],
    ["AppStore", "GooglePlay", "DeveloperAccounts"],
    ["Search", "Listings", "Measurement", "Competitors", "Catalogue", "AI", "Backups"],
    ["ReadModels", "NextSteps", "Alerts", "Runtime", "LocalWords", "BetterKeywords", "Onboarding"],
    ["Agent", "MCP"],
]
FLOOR = {area: level for level, areas in enumerate(FLOORS) for area in areas}
INCLUDE = re.compile(r'^\s*#\s*include\s+"QuorvelCore/([A-Za-z]+)/([^"]+)"', re.M)

root = pathlib.Path(__file__).resolve().parent.parent
known_file = root / "scripts" / "floors-known.txt"


def upward():
    found, strangers = [], []
    for path in sorted((root / "QuorvelCore").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(root).as_posix()
        area = relative.split("/")[1]
        if area not in FLOOR:
            strangers.append(f"{relative}: area {area} stands on no floor")
            continue
        for match in INCLUDE.finditer(path.read_text(errors="replace")):
            target = match.group(1)
            if target not in FLOOR:
                strangers.append(f"{relative}: includes {target}/, which stands on no floor")
            elif FLOOR[target] > FLOOR[area]:
                found.append(f"{relative} -> {target}/{match.group(2)}")
    return found, strangers


def include_forms():
    """The includes the floors cannot read: a project header reached by another spelling."""
    files = sorted(path for path in (root / "QuorvelCore").rglob("*") if path.suffix in (".h", ".cpp"))
    return refused_forms(root, ((path.relative_to(root).as_posix(), path.read_text(errors="replace"))
                                for path in files))


def main():
    found, strangers = upward()
    strangers += include_forms()
    if "--known" in sys.argv:
        print("\n".join(found))
        return 0
    known = set()
    if known_file.exists():
        known = {line.strip() for line in known_file.read_text().splitlines()
                 if line.strip() and not line.startswith("#")}
    new = [line for line in found if line not in known]
    gone = sorted(known - set(found))
    for line in strangers:
        print(f"floors: {line}")
    for line in new:
        print(f"floors: an include points up: {line}")
    for line in gone:
        print(f"floors: no longer upward, take it off scripts/floors-known.txt: {line}")
    print(f"floors: {len(found)} known upward includes left, {len(new)} new, {len(gone)} gone")
    return 1 if strangers or new or gone else 0


if __name__ == "__main__":
    sys.exit(main())
