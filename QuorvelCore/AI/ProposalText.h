#pragma once
// The short texts under a stored proposal: what it cost, and the note on the words of custom
// product pages. In the interface language.
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Records/AI/Proposal.h"

namespace quorvel::ProposalText {

// "Proposed in 1 call: 1,245 tokens sent (40 cached, 5 read from the cache) · 300 tokens written".
std::string cost(const Proposal& proposal);
// "2 calls · 1,590 tokens".
std::string costLine(const Proposal& proposal);
// Unknown words, none used, or the words kept.
std::string customPages(const std::optional<std::vector<std::string>>& words);

}  // namespace quorvel::ProposalText
