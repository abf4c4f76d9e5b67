#pragma once
// The checklist the draft editor shows beside a proposed listing of an app not out yet: one line per
// store rule, passed or failed with the first finding that breaks it, and the text the copy action
// puts on the clipboard. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/AI/Proposal.h"

namespace quorvel {

struct PlanCheck {
    bool passed = false;
    std::string text;  // in the interface language

    bool operator==(const PlanCheck&) const = default;
};

namespace PlanChecks {

// The longest long description, in characters.
inline constexpr int64_t descriptionLimit = 4000;

// Fit, each word once, store rules, no rival, and the most searched word when the pack has one.
std::vector<PlanCheck> lines(const Proposal& proposal);
// One block per field (label, line feed, text), the description last when there is one, blocks
// separated by an empty line; no line feed at the end.
std::string copyText(const Proposal& proposal);
// The text of the word with the highest popularity, else estimate; the earlier wins a tie.
std::optional<std::string> mostSearched(const std::vector<FactWord>& words);
// Where the word stands whole: the first slot that holds all its words, else across the fields.
PlanCheck placeOf(std::string_view word, const ListingText& text);

}  // namespace PlanChecks

}  // namespace quorvel
