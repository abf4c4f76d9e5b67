#pragma once
// The words a proposed field adds to and removes from the live one, and where a removed word went.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

struct ProposalDiff {
    std::vector<std::string> added{};    // in proposed order, each once
    std::vector<std::string> removed{};  // in live order, each once

    ProposalDiff() = default;
    // Empty without a live text; words as Fiche::words gives them.
    ProposalDiff(const std::optional<std::string>& live, std::string_view proposed);

    bool isChanged() const { return !added.empty() || !removed.empty(); }

    // For each word, the first other slot of the text (in slot order) whose words hold it; a word no
    // other slot holds has no entry.
    static std::map<std::string, ListingSlot> destinations(const std::vector<std::string>& words,
                                                           ListingSlot leaving, const ListingText& text);

    bool operator==(const ProposalDiff&) const = default;
};

}  // namespace quorvel
