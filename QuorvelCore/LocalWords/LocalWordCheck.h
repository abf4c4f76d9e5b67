#pragma once
// Whether people in a market really type a candidate local word: the store's autocomplete is asked,
// in that market, for the word and for its first word, and the word must come back itself.
#include <memory>
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/LocalWords/LocalWordRecord.h"

namespace quorvel {

class QuorvelDatabase;
class SearchService;

namespace LocalWordCheck {

// The check of the word (cleaned with LocalWords::typed) on `today`: today's stored lists of the
// market first, the missing ones asked of `search` when there is one and stored for the day.
// Nothing when the cleaned word is empty or no query got a list. Blocks while the store answers;
// never throws (cancellation excepted).
std::optional<StoreCheck> check(std::string_view word, const Market& market,
                                std::shared_ptr<const QuorvelDatabase> db,
                                std::shared_ptr<const SearchService> search, Day today, Instant now);

}  // namespace LocalWordCheck

}  // namespace quorvel
