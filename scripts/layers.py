#!/usr/bin/env python3
"""Checks each area's includes against the list of areas it may include (scripts/layers.txt).

An area is a folder of QuorvelCore/ or of QuorvelModels/, or one of the program folders. Each has one
line in scripts/layers.txt naming the areas it may include; an area may always include its own
headers. The includes are those the compiler read (scripts/includes.py: the written includes, each
checked against the build's dependency records), so no spelling gets one past. The check refuses:
- an include of an area that is not on the including area's list;
- an area with no line, or a line for an area that is gone;
- two areas whose lists name each other, and three areas or more that reach one another through their
  lists (a longer cycle): none is let through, whatever reason a line would give;
- a name on a list that no include uses any more: the lists say exactly what the code does, so they
  only shrink unless a change decides to add;
- a project header included in any spelling but "Tree/Area/Header.h" (`<…>`, `../`, a bare name, a
  macro), since the lists read that spelling only.

    python3 scripts/layers.py [build]           check against build/'s records, print what is wrong,
                                                exit 1 on any fault (bash scripts/includes-check.sh
                                                builds what it reads)
    python3 scripts/layers.py [build] --lists   print every area's list and the longer cycles, then check
    python3 scripts/layers.py [build] --today   print the lists as the includes stand today, in the
                                                file's form
"""
import collections
import pathlib
import sys

sys.dont_write_bytecode = True  # the shared reader leaves no cache in the tree
from includes import graph  # noqa: E402

TREES = ["QuorvelCore", "QuorvelModels"]
PROGRAMS = ["server-main", "agent-main", "mcp-main", "desktop"]

root = pathlib.Path(__file__).resolve().parent.parent
lists_file = root / "scripts" / "layers.txt"


def area_of(path):
    """The area of a path relative to the root ("QuorvelCore/Base/Time.h" is QuorvelCore/Base)."""
    parts = path.split("/")
    if parts[0] in TREES and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    if parts[0] in PROGRAMS and len(parts) > 1:
        return parts[0]
    return None


def includes(written):
    """(area, included area) -> the includes that make the edge, as "file:line -> header"."""
    edges = collections.defaultdict(list)
    areas = set()
    for relative, found in sorted(written.edges.items()):
        area = area_of(relative)
        if area is None:
            continue
        areas.add(area)
        for line, header in found:
            target = area_of(header)
            if target is not None and target != area:
                edges[(area, target)].append(f"{relative}:{line} -> {header}")
    return areas, edges


SECTIONS = TREES + ["programs"]


def section_of(area):
    tree = area.partition("/")[0]
    return tree if tree in TREES else "programs"


def bare(area):
    return area.partition("/")[2] if section_of(area) in TREES else area


def written(names, of):
    """A list as its line writes it: its own tree's areas bare, then each other tree's after its name."""
    own = section_of(of)
    groups = collections.defaultdict(list)
    for name in names:
        groups[section_of(name)].append(bare(name))
    parts = [", ".join(sorted(groups.pop(own, [])))] if own in TREES else []
    for tree in SECTIONS:
        if groups.get(tree):
            parts.append(f"{tree}: {', '.join(sorted(groups[tree]))}")
    return "; ".join(part for part in parts if part)


def resolve(name, section):
    return name if section == "programs" or name in PROGRAMS else f"{section}/{name}"


def read_lists():
    allowed, faults = {}, []
    if not lists_file.exists():
        return allowed, [f"{lists_file.relative_to(root)} is missing"]
    section = None
    for number, raw in enumerate(lists_file.read_text().splitlines(), 1):
        line = raw.partition("#")[0].strip()
        if not line:
            continue
        where = f"scripts/layers.txt:{number}"
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
            if section not in SECTIONS:
                faults.append(f"{where}: no such section; the sections are {', '.join(SECTIONS)}")
            continue
        if section is None:
            faults.append(f"{where}: a line before the first [section]")
            continue
        if "<->" in line or line.startswith("cycle"):
            faults.append(f"{where}: no pair or cycle of areas is let through, whatever the reason: "
                          "move a type down to a lower area, or a function to the area that owns its data")
            continue
        name, colon, rest = line.partition(":")
        if not colon:
            faults.append(f"{where}: not of the form 'Area: allowed, areas; Tree: areas'")
            continue
        area = resolve(name.strip(), section)
        if area in allowed:
            faults.append(f"{where}: {area} has a second line")
        names = set()
        for group in rest.split(";"):
            tree, colon, listed = group.partition(":")
            if colon:
                tree = tree.strip()
                if tree not in TREES:
                    faults.append(f"{where}: {tree} is no tree of areas")
            else:
                tree, listed = (section if section in TREES else None), group
            for entry in listed.split(","):
                if entry.strip():
                    names.add(f"{tree}/{entry.strip()}" if tree else entry.strip())
        allowed[area] = names
    return allowed, faults


def two_way(graph):
    return sorted({tuple(sorted((a, b))) for a in graph for b in graph[a] if a in graph.get(b, ())})


def longer_cycles(graph):
    """The strongly connected groups of three areas or more (Tarjan's algorithm)."""
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on.add(node)
        for next_node in sorted(graph.get(node, ())):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 2:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def today_lists(areas, edges):
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    return {area: graph.get(area, set()) for area in areas}


def reach(graph):
    """How many areas each area reaches through its lists: the lower an area, the fewer."""
    counts = {}
    for area in graph:
        seen, todo = set(), [area]
        while todo:
            for name in graph.get(todo.pop(), ()):
                if name not in seen:
                    seen.add(name)
                    todo.append(name)
        counts[area] = len(seen - {area})
    return counts


def print_lists(lists):
    """The lists in the file's form: by section, each area below the areas it may include."""
    counts = reach(lists)
    for section in SECTIONS:
        areas = sorted((area for area in lists if section_of(area) == section), key=lambda a: (counts[a], a))
        if not areas:
            continue
        print(f"[{section}]")
        for area in areas:
            print(f"{bare(area)}: {written(lists[area], area)}".rstrip())


def main():
    args = [arg for arg in sys.argv[1:] if not arg.startswith("--")]
    build = str(root / (args[0] if args else "build"))
    sources, faults = graph(root, build)
    areas, edges = includes(sources)
    if "--today" in sys.argv:
        print_lists(today_lists(areas, edges))
        return 0
    allowed, listed_faults = read_lists()
    faults += listed_faults
    for area in sorted(areas - allowed.keys()):
        faults.append(f"{area} has no line in scripts/layers.txt")
    for area in sorted(allowed.keys() - areas):
        faults.append(f"{area} is no area any more: take its line off scripts/layers.txt")
    outside = 0
    for (a, b), lines in sorted(edges.items()):
        if a in allowed and b not in allowed[a]:
            for line in lines:
                outside += 1
                faults.append(f"{a} may not include {b}: {line}")
    for area in sorted(allowed):
        for name in sorted(allowed[area] - {b for (a, b) in edges if a == area}):
            faults.append(f"{area} includes nothing of {name} any more: take it off its list")
    pairs = two_way(allowed)
    for a, b in pairs:
        faults.append(f"{a} and {b} may include each other: one of them must not")
    cycles = longer_cycles(allowed)
    for group in cycles:
        faults.append(f"{', '.join(group)} reach one another: move a type down to a lower area, or a "
                      "function to the area that owns its data")
    if "--lists" in sys.argv:
        print_lists(allowed)
    for fault in faults:
        print(f"layers: {fault}")
    print(f"layers: {len(allowed)} areas, {sum(len(names) for names in allowed.values())} allowed edges, "
          f"{outside} includes outside a list, {len(pairs)} two-way pairs, {len(cycles)} longer cycles")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
