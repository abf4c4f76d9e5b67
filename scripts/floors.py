#!/usr/bin/env python3
"""Checks that the core's areas include only their own floor or the floors below it.

Each area of QuorvelCore/ stands on a floor; a file may include headers of its own area, of any area
on a lower floor, and of an area on its own floor. An include that points to a higher floor is a fault,
with no list of ones let through. The includes are those the compiler read (scripts/includes.py: the
written includes, each checked against the build's dependency records), so no spelling gets one past;
a core header included in any spelling but "QuorvelCore/Area/Header.h" is refused too.

    python3 scripts/floors.py [build]   check against build/'s records, print what is wrong, exit 1 on any
                                        fault (bash scripts/includes-check.sh builds what it reads)
"""
import pathlib
import sys

sys.dont_write_bytecode = True  # the shared reader leaves no cache in the tree
from includes import graph  # noqa: E402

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

root = pathlib.Path(__file__).resolve().parent.parent


def upward(written):
    found, strangers = [], []
    for relative, edges in sorted(written.edges.items()):
        parts = relative.split("/")
        if parts[0] != "QuorvelCore" or len(parts) < 3:
            continue
        area = parts[1]
        if area not in FLOOR:
            strangers.append(f"{relative}: area {area} stands on no floor")
            continue
        for line, target in edges:
            into = target.split("/")
            if into[0] != "QuorvelCore" or len(into) < 3:
                continue
            if into[1] not in FLOOR:
                strangers.append(f"{relative}:{line}: includes {into[1]}/, which stands on no floor")
            elif FLOOR[into[1]] > FLOOR[area]:
                found.append(f"{relative}:{line} -> {target}")
    return found, strangers


def main():
    build = str(root / (sys.argv[1] if len(sys.argv) > 1 else "build"))
    written, faults = graph(root, build)
    found, strangers = upward(written)
    for line in faults + strangers:
        print(f"floors: {line}")
    for line in found:
        print(f"floors: an include points up: {line}")
    print(f"floors: {len(written.edges)} files, {len(found)} includes that point up")
    return 1 if faults or strangers or found else 0


if __name__ == "__main__":
    sys.exit(main())
