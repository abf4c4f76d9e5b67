#!/usr/bin/env python3
"""The files that moved to the area that owns them, as one table, and the move itself.

Each row names a file's old and new place. For each row whose old file is still there, the file goes
to its new place (git mv); then every include of an old header, in every tracked source, names the
new one, and the rewritten sources are put through clang-format (an include's place in its block
follows its name). A row already carried out does nothing, so the script may run again after a
branch written against the old places is merged:

    python3 scripts/moves/layers.py
"""
import sys

from moving import carry_out

MOVES = [
    # The icon font's glyph table, read by every screen, is a leaf of its own.
    ("QuorvelModels/Server/Ph.h", "QuorvelModels/Glyphs/Ph.h"),
    ("QuorvelModels/Server/Ph.cpp", "QuorvelModels/Glyphs/Ph.cpp"),
    ("tests/models/Server/PhTests.cpp", "tests/models/Glyphs/PhTests.cpp"),
    # The service token is a secret: it lives with the secret store.
    ("QuorvelCore/Runtime/Secrets/ServiceToken.h", "QuorvelCore/Secrets/ServiceToken.h"),
    ("QuorvelCore/Runtime/Secrets/ServiceToken.cpp", "QuorvelCore/Secrets/ServiceToken.cpp"),
    # The queue of results waiting for the backup service is the backup sync's own.
    ("QuorvelCore/Measurement/Contributions.h", "QuorvelCore/Backups/Contributions.h"),
    ("QuorvelCore/Measurement/Contributions.cpp", "QuorvelCore/Backups/Contributions.cpp"),
    # A piece of advice and the day's report are what the advice engine makes.
    ("QuorvelCore/ReadModels/NextStep.h", "QuorvelCore/NextSteps/NextStep.h"),
    ("QuorvelCore/ReadModels/NextStep.cpp", "QuorvelCore/NextSteps/NextStep.cpp"),
    ("QuorvelCore/ReadModels/NextStep+LocalWords.cpp", "QuorvelCore/NextSteps/NextStep+LocalWords.cpp"),
    ("QuorvelCore/ReadModels/NextStep+Texts.cpp", "QuorvelCore/NextSteps/NextStep+Texts.cpp"),
    ("QuorvelCore/ReadModels/NextStepsReport.h", "QuorvelCore/NextSteps/NextStepsReport.h"),
    ("QuorvelCore/ReadModels/NextStepsReport.cpp", "QuorvelCore/NextSteps/NextStepsReport.cpp"),
    # The letters each language types serve the advice and the local words alike.
    ("QuorvelCore/NextSteps/NextSteps+Letters.h", "QuorvelCore/Vocabulary/TypedLetters.h"),
    ("QuorvelCore/NextSteps/NextSteps+Letters.cpp", "QuorvelCore/Vocabulary/TypedLetters.cpp"),
    ("tests/core/ReadModels/NextStepsLettersTests.cpp", "tests/core/Vocabulary/TypedLettersTests.cpp"),
    # Whether a term is an app's name is a test of search terms.
    ("QuorvelCore/Catalogue/AppTitle.h", "QuorvelCore/Search/AppTitle.h"),
    ("QuorvelCore/Catalogue/AppTitle.cpp", "QuorvelCore/Search/AppTitle.cpp"),
    ("tests/core/Catalogue/AppTitleTests.cpp", "tests/core/Search/AppTitleTests.cpp"),
    # Following a competitor reads and writes the tracked apps and their trackings, nothing else.
    ("QuorvelCore/Competitors/CompetitorFollow.h", "QuorvelCore/Database/CompetitorFollow.h"),
    ("QuorvelCore/Competitors/CompetitorFollow.cpp", "QuorvelCore/Database/CompetitorFollow.cpp"),
    ("tests/core/Competitors/CompetitorFollowTests.cpp", "tests/core/Database/CompetitorFollowTests.cpp"),
    # An experiment's days belong with its progress.
    ("QuorvelCore/Listings/ExperimentWindow.h", "QuorvelCore/Competitors/ExperimentWindow.h"),
    ("QuorvelCore/Listings/ExperimentWindow.cpp", "QuorvelCore/Competitors/ExperimentWindow.cpp"),
    # Reading a past day again from the raw archive measures it again.
    ("QuorvelCore/Search/Reparse.h", "QuorvelCore/Measurement/Reparse.h"),
    ("QuorvelCore/Search/Reparse.cpp", "QuorvelCore/Measurement/Reparse.cpp"),
    ("tests/core/Search/ReparseTests.cpp", "tests/core/Measurement/ReparseTests.cpp"),
    # The name watch page is the application model's read, which the model holds.
    ("QuorvelModels/NameWatch/NameWatchPage.h", "QuorvelModels/AppModel/NameWatchPage.h"),
    ("QuorvelModels/NameWatch/NameWatchPage.cpp", "QuorvelModels/AppModel/NameWatchPage.cpp"),
    ("tests/models/NameWatch/NameWatchPageTests.cpp", "tests/models/AppModel/NameWatchPageTests.cpp"),
]

if __name__ == "__main__":
    sys.exit(carry_out(MOVES))
