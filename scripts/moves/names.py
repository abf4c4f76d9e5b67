#!/usr/bin/env python3
"""One name per thing: files and folders named after what they hold, and the move itself.

- each query family of Database/ is named after the namespace it declares (NoteStore in
  NoteStore.h); the files that extend QuorvelDatabase itself keep its name;
- the service token's command joins the other secrets in Secrets/;
- PlanSheetPresenter/ is PlanSheet/, and SharedModels/ is part of Shared/;
- the keyword table's requests are KeywordTableRequests, apart from the keyword page's.

For each move whose old file is still there, the file goes to its new place (git mv). The keyword
table's request files are found by name wherever they are, so the rename holds whichever folder holds
them. Then every mention of an old place, in the includes, comments and tables of the tracked sources,
names the new one, the renamed namespace is renamed, the rewritten sources are put through
clang-format (an include's place in its block follows its name) and scripts/layers.txt is written
again from the includes (its opening comment kept). A move already carried out does nothing, so the
script may run again on a main that moved meanwhile:

    python3 scripts/moves/names.py
"""
import pathlib
import re
import subprocess
import sys

from moving import git, move, rewrite

# Database/QuorvelDatabase+Topic -> the namespace the family's header declares.
FAMILIES = {
    "AIQuota": "AIQuotaStore",
    "AlertEmail": "EmailLog",
    "Alerts": "AlertStore",
    "Canaries": "CanaryStore",
    "Charts": "ChartStore",
    "Circuits": "HostDayStore",
    "Competitors": "CompetitorStore",
    "Dismissals": "AlertDismissalStore",
    "Experiments": "ExperimentStore",
    "History": "HistoryStore",
    "Icons": "IconStore",
    "Listings": "ListingStore",
    "LocalWords": "LocalWordStore",
    "NameWatch": "NameWatchStore",
    "Niche": "NicheStore",
    "Notes": "NoteStore",
    "Observations": "ObservationStore",
    "PlayTraffic": "PlayTrafficStore",
    "Popularity": "PopularityStore",
    "Proposals": "ProposalStore",
    "RankHistory": "RankHistoryStore",
    "Ratings": "RatingStore",
    "Reviews": "ReviewStore",
    "Rivals": "RivalStore",
    "Runs": "RunStore",
    "SearchTraffic": "SearchTrafficStore",
    "Settings": "SettingStore",
    "StoreAppCountries": "StoreAppCountries",
    "StoreApps": "StoreAppStore",
    "Suggestions": "SuggestionStore",
    "TheirKeywords": "TheirKeywordStore",
    "TodayReads": "TodayReadStore",
    # Two free functions and no namespace: the file is named after them.
    "TopTen": "TopTen",
}
# Sources with no header of their own topic: each defines part of another header's namespace.
# (QuorvelDatabase+Apps.cpp and +DataMark.cpp define QuorvelDatabase's own members and keep its name.)
FAMILY_PARTS = {
    "Archive": "HistoryStore+Archive",
    "Astro": "NoteStore+Astro",
    "Briefs": "AppBriefs",
}

MOVES = [
    ("QuorvelCore/Runtime/Secrets/ServiceTokenCommand.h", "QuorvelCore/Secrets/ServiceTokenCommand.h"),
    ("QuorvelCore/Runtime/Secrets/ServiceTokenCommand.cpp", "QuorvelCore/Secrets/ServiceTokenCommand.cpp"),
    ("tests/core/Runtime/ServiceTokenCommandTests.cpp", "tests/core/Secrets/ServiceTokenCommandTests.cpp"),
]
for topic, name in FAMILIES.items():
    for ext in ("h", "cpp"):
        MOVES.append((f"QuorvelCore/Database/QuorvelDatabase+{topic}.{ext}", f"QuorvelCore/Database/{name}.{ext}"))
for topic, name in FAMILY_PARTS.items():
    MOVES.append((f"QuorvelCore/Database/QuorvelDatabase+{topic}.cpp", f"QuorvelCore/Database/{name}.cpp"))

FOLDERS = [
    ("QuorvelModels/PlanSheetPresenter", "QuorvelModels/PlanSheet"),
    ("tests/models/PlanSheetPresenter", "tests/models/PlanSheet"),
    ("QuorvelModels/SharedModels", "QuorvelModels/Shared"),
    ("tests/models/SharedModels", "tests/models/Shared"),
]

# File stems renamed wherever the file is (KeywordRequests.h, KeywordRequests+Notes.cpp, ...).
STEMS = [
    ("QuorvelModels", "KeywordRequests", "KeywordTableRequests"),
    ("tests", "KeywordRequestsTests", "KeywordTableRequestsTests"),
]

# Text rewrites, in order, over the tracked sources.
REWRITES = [(re.compile(r"\b" + re.escape(old) + r"(?=[^A-Za-z0-9_+]|$)"), new) for old, new in MOVES]
REWRITES += [
    (re.compile(r"\bQuorvelDatabase\+" + re.escape(topic) + r"\.(h|cpp)\b"), name + r".\1")
    for topic, name in FAMILIES.items()
]
REWRITES += [
    (re.compile(r"\bQuorvelDatabase\+" + re.escape(topic) + r"\.cpp\b"), name + ".cpp")
    for topic, name in FAMILY_PARTS.items()
]
REWRITES += [
    (re.compile(r"\bRuntime/Secrets/ServiceTokenCommand\b"), "Secrets/ServiceTokenCommand"),
    (re.compile(r"\bPlanSheetPresenter/"), "PlanSheet/"),
    (re.compile(r"\bSharedModels/"), "Shared/"),
    # The namespace, and the file names that carry it.
    (re.compile(r"\bKeywordRequests(?=Tests\b|\b)"), "KeywordTableRequests"),
]

# What the rewrites read: the code, the tests, the build lists and the checks' own lists. The README and
# the earlier move scripts (a record of their own moves) are left as they are.
TOPS = ["QuorvelCore", "QuorvelModels", "desktop", "server-main", "agent-main", "mcp-main", "tests", "bench",
        "fuzz", "cmake", "scripts"]
SUFFIXES = (".h", ".cpp", ".mjs", ".ts", ".svelte", ".cmake", ".txt", ".py", ".sh")
LEFT = ("scripts/moves/", "desktop/web/node_modules/")

root = pathlib.Path(__file__).resolve().parent.parent.parent


def tracked(*tops):
    return [name for name in git("ls-files", "-z", "--", *tops).split("\0") if name]


def leave(folder):
    """Removes the folder a move emptied, and its parents that it leaves empty."""
    path = root / folder
    while path != root and path.is_dir() and not any(path.iterdir()):
        path.rmdir()
        path = path.parent


def moves():
    for old, new in MOVES:
        move(old, new)
        leave(pathlib.Path(old).parent)
    for old_folder, new_folder in FOLDERS:
        for name in tracked(old_folder):
            move(name, new_folder + name[len(old_folder):])
        leave(old_folder)
    for top, old_stem, new_stem in STEMS:
        stem = re.compile(r"(^|/)" + re.escape(old_stem) + r"(?=[.+])")
        for name in tracked(top):
            if stem.search(name):
                move(name, stem.sub(r"\g<1>" + new_stem, name))


def renamed(text):
    for pattern, new in REWRITES:
        text = pattern.sub(new, text)
    return text


def sources():
    return [name for name in tracked(*TOPS)
            if name.endswith(SUFFIXES) and not name.startswith(LEFT) and name != "scripts/layers.txt"]


def lists():
    """scripts/layers.txt as the includes now stand, under its opening comment."""
    path = root / "scripts" / "layers.txt"
    text = path.read_text()
    opening = []
    for line in text.splitlines(keepends=True):
        if not line.startswith("#"):
            break
        opening.append(line)
    today = subprocess.run([sys.executable, "scripts/layers.py", "--today"], cwd=root, check=True,
                           capture_output=True, text=True).stdout
    changed = "".join(opening) + today
    if changed != text:
        path.write_text(changed)
        print("scripts/layers.txt names the new areas")


def main():
    moves()
    rewrite(sources(), renamed)
    lists()
    return 0


if __name__ == "__main__":
    sys.exit(main())
