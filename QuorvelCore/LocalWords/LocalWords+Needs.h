#pragma once
// The rule that finds the tracked phrases needing a local word. Nothing is stored: each call works
// it out again from the phrases, trackings, followed apps and local-word records.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "QuorvelCore/LocalWords/LocalWordNeed.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class QuorvelDatabase;

namespace LocalWords {

// What the rule reads of the database, in one read transaction: every phrase, the trackings of
// enabled markets, the apps and the local-word records. Throws the database's errors, among them the
// corrupt words of a local_word row.
struct NeedRows {
    std::vector<Phrase> phrases;
    std::vector<TrackingRow> trackings;
    std::vector<TrackedApp> apps;
    std::map<int64_t, LocalWordRecord> records;
};
NeedRows needRows(const QuorvelDatabase& db);
// The needs of what the database holds: the rule over needRows(db). Throws as needRows; never a
// partial answer.
std::vector<LocalWordNeed> needs(const QuorvelDatabase& db);
// The need of one phrase, as needs(db) has it: the rule over that phrase's concept, its trackings, the
// apps and the records alone. None when it needs no local word or is no phrase. Throws as needs(db).
std::optional<LocalWordNeed> need(const QuorvelDatabase& db, int64_t phraseID);

// The rule itself; pure, never fails. A tracked phrase needs a local word when one of the user's
// apps tracks it, its record is not done, it is no brand or own-app name, and it is foreign to its
// market's search languages or copied from a native sibling in another country whose language is
// not searched there. Ordered by concept label lower-cased, country (the shared country order),
// store, phrase id.
std::vector<LocalWordNeed> needs(const std::vector<Phrase>& phrases,
                                 const std::vector<TrackingRow>& trackings,
                                 const std::vector<TrackedApp>& apps,
                                 const std::map<int64_t, LocalWordRecord>& records);

}  // namespace LocalWords

}  // namespace quorvel
