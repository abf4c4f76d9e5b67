#!/usr/bin/env python3
"""The application model's files that belong to a screen, moved to that screen's folder.

Each row names a file's old and new place. For each row whose old file is still there, the file goes
to its new place (git mv); then every include of an old header, in every tracked source, names the
new one, and the rewritten sources are put through clang-format. A row already carried out does
nothing, so the script may run again after a branch written against the old places is merged:

    python3 scripts/moves/appmodel.py
"""
import sys

from moving import carry_out

MOVES = [
    # Opening the local-words sheet and following up its closing make and read the sheet's model.
    ("QuorvelModels/AppModel/AppModel+LocalWords.cpp", "QuorvelModels/LocalWords/AppModel+LocalWords.cpp"),
]

if __name__ == "__main__":
    sys.exit(carry_out(MOVES))
