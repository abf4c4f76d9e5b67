#pragma once
// The texts that present a keyword popularity estimated from the store's autocomplete rather than read
// from Apple's own figure: the marker, the column help, the explanation under the pointer, the line
// given to the AI service and the proposer's keyword chips.
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Search/PopularityEstimate.h"

namespace quorvel::Strings::Estimate {

// How the store suggested the keyword. The French ordinal is "1re" for 1, else the number and "e".
std::string suggested(std::string_view phrase, Store store, std::string_view typed, int64_t letters,
                      int64_t place);
std::string neverSuggested(std::string_view phrase, Store store);
// The estimate rule in words, with PopularityEstimate's own figures.
std::string formula();
// Where the estimate comes from and when it was worked out; every Apple store shares one text.
std::string source(Store store, const Day& day);
std::string applesOwn();
std::string inText(int64_t value);
std::string word();
// The paragraphs under the pointer of an estimated figure, one empty line between them: how the
// store suggested it (or never did), the rule, its source, and for the App Store and iPad where
// Apple's own figure comes from.
std::string explanation(const PopularityEstimate& estimate, std::string_view phrase, Store store);
// The help of the popularity column, by store.
std::string columnHelp(Store store);
std::string notYet();
std::string notYetShort();
std::string estimating();
std::string hint();
std::string chip(int64_t value);
std::string chipHelp(int64_t value);
std::string chipNote();

}  // namespace quorvel::Strings::Estimate
