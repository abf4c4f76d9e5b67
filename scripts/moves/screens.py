#!/usr/bin/env python3
"""Each screen's requests move from QuorvelModels/Server/ to the screen's folder, as one table.

Server/ keeps the request machinery. The requests of the window's frame and navigation, which span
screens, and the one list of every screen's table go to QuorvelModels/Window/, above the screens and
Server. Each row names a file's old and new place. For each row whose old file is still there, the
file goes to its new place (git mv); then every include of an old header, in every tracked source,
names the new one, and the rewritten sources are put through clang-format. A row already carried out
does nothing, so the script may run again on a main that moved meanwhile:

    python3 scripts/moves/screens.py
"""
import sys

from moving import carry_out

# (old folder, file names, new folder): each name is moved with its .h and .cpp when present.
GROUPS = [
    ("Alerts", ["AlertsRequests"]),
    ("Apps", ["AppsRequests", "AppsViewRequest", "CatalogueRequests"]),
    ("Competitors", ["CompetitorsRequests"]),
    ("Ideas", ["IdeasRequests"]),
    ("Keywords", ["KeywordRequests", "KeywordPageRequests"]),
    ("LaunchPlan", ["PlanRequests"]),
    ("LocalWords", ["LocalWordsRequests"]),
    ("NameWatch", ["NameWatchRequests"]),
    ("NextSteps", ["NextStepsRequests"]),
    ("Niche", ["NicheRequests"]),
    ("Onboarding", ["OnboardingRequests"]),
    ("Overview", ["OverviewRequests"]),
    ("Proposer", ["ProposerRequests"]),
    ("Reviews", ["ReviewsRequests"]),
    ("Settings", ["SettingsRequests"]),
    ("StoreHistory", ["ArchiveRequests"]),
    ("TheirKeywords", ["TheirKeywordsRequests"]),
    # The window's frame and navigation reach several screens' state: they live above the screens.
    ("Window", ["AppModelRequests", "ChromeRequests"]),
]

MOVES = []
for folder, names in GROUPS:
    for name in names:
        for ext in (".h", ".cpp"):
            MOVES.append((f"QuorvelModels/Server/{name}{ext}", f"QuorvelModels/{folder}/{name}{ext}"))
        MOVES.append((f"tests/models/Server/{name}Tests.cpp", f"tests/models/{folder}/{name}Tests.cpp"))

MOVES += [
    ("QuorvelModels/Server/ChromeRequests+Desktop.cpp", "QuorvelModels/Window/ChromeRequests+Desktop.cpp"),
    # The bug report and the figures' pages are the window frame's requests.
    ("QuorvelModels/Server/ServerSession+Figures.cpp", "QuorvelModels/Window/ChromeRequests+Figures.cpp"),
    ("tests/models/Server/ServerSessionFiguresTests.cpp", "tests/models/Window/ChromeRequestsFiguresTests.cpp"),
    # The one list of every screen's table.
    ("QuorvelModels/Server/ServerTables.cpp", "QuorvelModels/Window/ScreenTables.cpp"),
]

if __name__ == "__main__":
    sys.exit(carry_out(MOVES))
