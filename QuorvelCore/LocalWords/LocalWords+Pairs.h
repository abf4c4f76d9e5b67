#pragma once
// The needs folded into the pairs the AI service is asked about, and the user's actions on the
// phrases of a pair: use a local word in place of the phrase, keep it as written, add a word of
// their own, record a store check of a candidate. Each action is one write: all the phrases of the
// call are handled, or none when it throws.
#include <cstdint>
#include <string_view>
#include <vector>

#include "QuorvelCore/LocalWords/LocalWordNeed.h"
#include "QuorvelCore/LocalWords/LocalWordPair.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class QuorvelDatabase;

namespace LocalWords {

// The longest word the feature tracks, in characters.
inline constexpr int64_t longestWord = 60;

// One pair per concept label, keyword key, country and search languages, numbered from 1 in order
// of their first need. Pure.
std::vector<LocalWordPair> pairs(const std::vector<LocalWordNeed>& needs);

// Tracks the word (cleaned with typed()) in place of each phrase: the phrase of that text in the same
// market and concept (an existing one of any concept reused), every tracking of the old phrase moved
// to it from today (one already there keeps its start day), the old record marked as used by it.
// The old phrase, its history and its record stay. Skips ids without a phrase and phrases that
// already are this word. Answers the new phrase ids, one per phrase replaced; an empty or too long
// word answers none and opens no write.
std::vector<int64_t> use(const std::vector<int64_t>& phraseIDs, std::string_view word, Day today,
                         const QuorvelDatabase& db);

// Marks each phrase to stay tracked as written, creating its record when it has none.
void keep(const std::vector<int64_t>& phraseIDs, const QuorvelDatabase& db);

// Adds the cleaned word as the user's own candidate at the end of each phrase's words, unless a
// candidate with its key is there already. Answers whether it is now a candidate of at least one
// phrase: false when every id names no phrase or a phrase that already is this word, and for an
// empty or too long word (no write opened).
bool addOwn(std::string_view word, const std::vector<int64_t>& phraseIDs, const QuorvelDatabase& db);

// Gives the check to every candidate of the phrase's record whose key is the word's; a phrase
// without a record is left without one.
void recordCheck(const StoreCheck& check, std::string_view word, int64_t phraseID, const QuorvelDatabase& db);

}  // namespace LocalWords

}  // namespace quorvel
