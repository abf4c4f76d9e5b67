#!/usr/bin/env python3
"""The records, each in the subfolder of Records/ named after the area that owns its data, and the move.

A record belongs to the area that writes or defines its data, not to the areas that read it; the few
that every area uses live in Common/. For each row whose record is still at the top of Records/, its
header and source (and the tests of it alone) go to the subfolder (git mv); then every path of an old
header, in every tracked source, names the new one, and the rewritten sources are put through
clang-format (an include's place in its block follows its name). A row already carried out does
nothing, so the script may run again after a branch written against the old places is merged:

    python3 scripts/moves/records.py
"""
import pathlib
import re
import sys

from moving import git, move, rewrite

RECORDS = {
    # What every area uses: the stores, markets, days, apps and phrases, and the table a screen exports.
    "AppFace": "Common",
    "Concept": "Common",
    "DataTable": "Common",
    "DataTable+Writers": "Common",
    "Day": "Common",
    "Market": "Common",
    "Store": "Common",
    "StoreApp": "Common",
    "StoreHosts": "Common",
    "StorefrontTable": "Common",
    "TrackedApp": "Common",
    "Tracking": "Common",
    # The AI service: its quota, usage and problems, and the listing proposals it makes.
    "AIQuota": "AI",
    "AIServiceProblem": "AI",
    "AIUsage": "AI",
    "Proposal": "AI",
    "ProposalTarget": "AI",
    # Alerts and the ways they are sent.
    "Alert": "Alerts",
    "AlertEmailProblem": "Alerts",
    "AlertTopic": "Alerts",
    "WebhookFailure": "Alerts",
    "WebhookHosts": "Alerts",
    "WebhookProblem": "Alerts",
    # The App Store's top charts.
    "ChartKind": "AppStore",
    "ChartRank": "AppStore",
    # The measurement backup service.
    "BackupFailure": "Backups",
    # The niche finder's runs.
    "NicheIdeas": "Catalogue",
    "NichePhrase": "Catalogue",
    "NicheProgress": "Catalogue",
    "NicheRun": "Catalogue",
    # Competitors: where they stand ahead, what they changed and the terms found for them.
    "BestPlace": "Competitors",
    "Lead": "Competitors",
    "ListingReading": "Competitors",
    "RivalChange": "Competitors",
    "TheirKeywords+Searched": "Competitors",
    "TheirKeywords+Source": "Competitors",
    "YourPlace": "Competitors",
    # What the developer accounts give: reports, traffic, reviews.
    "AppleHolder": "DeveloperAccounts",
    "AppleReport": "DeveloperAccounts",
    "PlayListingTraffic": "DeveloperAccounts",
    "ReportRow": "DeveloperAccounts",
    "ReviewsFailure": "DeveloperAccounts",
    "ReviewsStatus": "DeveloperAccounts",
    "SearchTraffic": "DeveloperAccounts",
    "StoreReview": "DeveloperAccounts",
    # Store listings: their fields, reads, changes, experiments, checks, facts, history and ratings.
    "ArchivedChange": "Listings",
    "ChangeEvent": "Listings",
    "Experiment": "Listings",
    "FactWord": "Listings",
    "FactsPack": "Listings",
    "FindingKind": "Listings",
    "HistorySource": "Listings",
    "HistoryStatus": "Listings",
    "HistoryStatusKind": "Listings",
    "IconPrint": "Listings",
    "ListingField": "Listings",
    "ListingField+Metric": "Listings",
    "ListingSlot": "Listings",
    "ListingSnapshot": "Listings",
    "RatingChange": "Listings",
    "RatingReading": "Listings",
    "RuleFinding": "Listings",
    # The local-words check.
    "LocalWordRecord": "LocalWords",
    # The daily measurement: rank readings, runs, self-checks, the name watch.
    "CanaryRecord": "Measurement",
    "DayStatus": "Measurement",
    "LatestSample": "Measurement",
    "MeasurementReasons": "Measurement",
    "MeasuringProblem": "Measurement",
    "NameResult": "Measurement",
    "NameWatchPlace": "Measurement",
    "ObservationStatus": "Measurement",
    "RankObservation": "Measurement",
    "RunPhase": "Measurement",
    "RunRecords": "Measurement",
    "SeriesPoint": "Measurement",
    "ShownDay": "Measurement",
    "SideSource": "Measurement",
    "Slot": "Measurement",
    # The first-run flow and a planned app.
    "AppBrief": "Onboarding",
    "CountryProposal": "Onboarding",
    # The installation: its names, folders, build and place on the computer.
    "AppIdentity": "Runtime",
    "AppMove": "Runtime",
    "AppPlacement": "Runtime",
    "Brand": "Runtime",
    "BuildKind": "Runtime",
    "DataPaths": "Runtime",
    "LaunchAgentProblem": "Runtime",
    # Keyword searches and what is kept of keywords: pages, popularity, crowding, notes and tags.
    "AstroPlan": "Search",
    "Competition": "Search",
    "Correction": "Search",
    "FaceMap": "Search",
    "KeywordNote": "Search",
    "KeywordNotes": "Search",
    "KeywordTags": "Search",
    "Popularity": "Search",
    "PopularityEstimate": "Search",
    "SearchPage": "Search",
}

# The tests of one record follow it; tests of several stay at the top of tests/core/Records/.
TESTS = {
    "AppIdentityTests": "AppIdentity",
    "AppMoveTests": "AppMove",
    "DataTableWritersTests": "DataTable+Writers",
    "DayTests": "Day",
    "FaceMapTests": "FaceMap",
    "HistoryStatusTests": "HistoryStatus",
    "KeywordTagsTests": "KeywordTags",
    "ListingFieldTests": "ListingField",
    "ListingSnapshotTests": "ListingSnapshot",
    "MarketTests": "Market",
    "ObservationStatusTests": "ObservationStatus",
    "ShownDayTests": "ShownDay",
    "StoreTests": "Store",
    "TrackingTests": "Tracking",
}

# The folders whose sources name record headers.
FOLDERS = ["QuorvelCore", "QuorvelModels", "desktop", "server-main", "agent-main", "mcp-main", "tests", "bench",
           "fuzz"]

RECORD_PATH = re.compile(r"QuorvelCore/Records/([A-Za-z0-9+]+)\.h\b")

root = pathlib.Path(__file__).resolve().parent.parent.parent
records = "QuorvelCore/Records"
record_tests = "tests/core/Records"


def main():
    unmapped = sorted(path.name for path in (root / records).glob("*.[hc]*") if path.stem not in RECORDS)
    if unmapped:
        print("records with no subfolder in the table: " + ", ".join(unmapped), file=sys.stderr)
        return 1
    for name, folder in RECORDS.items():
        for suffix in (".h", ".cpp"):
            move(f"{records}/{name}{suffix}", f"{records}/{folder}/{name}{suffix}")
    for test, name in TESTS.items():
        move(f"{record_tests}/{test}.cpp", f"{record_tests}/{RECORDS[name]}/{test}.cpp")

    def renamed(match):
        name = match.group(1)
        return f"QuorvelCore/Records/{RECORDS[name]}/{name}.h" if name in RECORDS else match.group(0)

    names = [name for name in git("ls-files", "-z", "--", *FOLDERS).split("\0")
             if name.endswith((".h", ".cpp"))]
    rewrite(names, lambda text: RECORD_PATH.sub(renamed, text))
    return 0


if __name__ == "__main__":
    sys.exit(main())
