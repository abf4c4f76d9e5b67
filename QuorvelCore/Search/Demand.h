#pragma once
// What the stores' autocomplete says people type: the key that names a market wherever a day's
// suggestion lists are kept (the table suggestion and the suggestion books).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"

namespace quorvel {
struct FactsPack;
class QuorvelDatabase;
class SearchService;
struct TrackedApp;
}  // namespace quorvel

namespace quorvel::Demand {

// Prefix -> the store's suggestion list for it, in the store's order.
using Gathered = std::map<std::string, std::vector<std::string>>;

// The store's stored value, the country and the language joined by colons, nothing changed:
// "ipad:fr:fr".
std::string cacheKey(const Market& market);

// The autocomplete queries for the texts: each text and, when it splits at spaces into two or more
// words, its first word; a query whose canonical composition in lower case was met before is
// dropped. Queries keep their written form, in first-seen order.
std::vector<std::string> prefixes(const std::vector<std::string>& texts);

// Whether some gathered list (under any prefix) holds the word itself, compared in lower case after
// canonical composition: a whole suggestion, not a part of one.
bool isSuggested(std::string_view word, const Gathered& gathered);

// The suggestion lists of the app's tracked words in its markets of those countries: today's kept
// lists first, else the store's answer (kept for the rest of the day), a prefix one market answered
// not asked again for another. Without a search service only the kept lists. Never throws: what
// cannot be read or is not answered is left out.
Gathered gather(const QuorvelDatabase& db, const TrackedApp& app, const std::vector<std::string>& countries,
                const SearchService* search, Day today, Instant now);

// Puts the lists into the pack and marks each word suggested or not; a word none of whose prefixes
// was gathered stays unknown.
void apply(const Gathered& gathered, FactsPack& pack);

}  // namespace quorvel::Demand
