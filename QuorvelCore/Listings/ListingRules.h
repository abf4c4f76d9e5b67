#pragma once
// The checks of a proposed listing text against its store's rules and what the system knows about
// the app, and the small rules of listing texts that the advice shares. Pure functions: the same
// inputs always give the same findings in the same order.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Listings/ListingSlot.h"
#include "QuorvelCore/Records/Listings/RuleFinding.h"

namespace quorvel::ListingRules {

// Searched as plain runs of characters in the lower-cased text, in this order.
const std::vector<std::string>& claimMarks();
// The 24 claim words, compared with whole words; built once, safe under concurrent first use.
const std::set<std::string>& claimWords();
// A keyword field counts as filled well enough from this many characters on.
inline constexpr int64_t wellFilled = 90;

// The items of a keyword field: split at every comma, in order, empty items and the spaces around
// each item kept; a field without a comma is one item, an empty field one empty item.
std::vector<std::string> keywordItems(std::string_view field);
// Every scalar at most U+024F (Latin script); true for an empty text.
bool isLatin(std::string_view text);

// The findings of one listing text: per slot of its store (empty, or tooLong then brandMissing),
// then the Google Play findings or the keyword-field findings followed by mustKeep in keep order.
// An absent or empty brand turns the brand rules off; an absent live field reads as empty.
std::vector<RuleFinding> check(const ListingText& text, const std::optional<std::string>& brand,
                               const std::vector<std::string>& competitors,
                               const std::vector<std::string>& tracked, const std::vector<std::string>& keep,
                               const std::optional<std::string>& live);
// underFilled on the keyword field of an Apple listing under 90 characters; nothing otherwise.
std::vector<RuleFinding> fill(const ListingText& text);

// The two store-specific parts of check.
std::vector<RuleFinding> keywordFindings(const ListingText& text, const std::vector<std::string>& competitors,
                                         const std::vector<std::string>& tracked);
std::vector<RuleFinding> playFindings(const ListingText& text, const std::optional<std::string>& brand);

}  // namespace quorvel::ListingRules
