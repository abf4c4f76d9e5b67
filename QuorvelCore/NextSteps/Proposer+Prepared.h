#pragma once
// Proposals made from the listing drafts of next steps: the same record, checks and screens as the
// AI's proposals, without asking the AI.
#include <optional>
#include <string_view>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AI/Proposal.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"

namespace quorvel {

struct ListingDraft;
struct NextStep;

namespace Proposer {

// The model of a proposal made from a next step's listing draft, without the AI.
inline constexpr std::string_view nextStepsSource = "next-steps";
// A next step's listing draft as a proposal over the pack's live listing, checked as an AI answer
// would be; absent only for an app without id. Never fails.
std::optional<Proposal> prepared(const ListingDraft& draft, const NextStep& step, const FactsPack& pack,
                                 const TrackedApp& app, Instant now);

}  // namespace Proposer

}  // namespace quorvel
