#pragma once
// One AI listing proposal as made, stored and shown: the facts it was made from, the proposed texts,
// the words it aims at, gives up and removes, the findings of the checks, and what the service
// counted for it. The store writers read it too, and write only a preparable one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/AI/AIUsage.h"
#include "QuorvelCore/Records/AI/ProposalTarget.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Listings/FactsPack.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"
#include "QuorvelCore/Records/Listings/RuleFinding.h"

namespace quorvel {

struct Proposal {
    std::optional<int64_t> id{};  // absent until stored
    int64_t appID = 0;
    Store store = Store::appStore;
    std::string country{};
    std::string locale{};  // the listing language, "en-US"
    Instant createdAt{};
    std::string model{};  // the source of the AI that answered; "next-steps" when made without it
    std::string factsHash{};
    FactsPack facts{};  // the pack given to the proposer, whole
    ListingText text{};
    std::vector<ProposalTarget> targets{};
    std::vector<ProposalTarget> dropped{};
    std::vector<ProposalTarget> removed{};
    std::vector<std::string> why{};
    std::vector<RuleFinding> findings{};
    bool repaired = false;
    AIUsage usage{};
    bool servedByFallback = false;
    std::optional<Instant> preparedAt{};
    std::optional<std::string> preparedDetail{};
    std::optional<std::string> longDescription{};

    // The live listing of its facts.
    const ListingText& live() const { return facts.live; }

    // No blocking finding: advice and warnings never stop a write.
    bool isPreparable() const {
        for (const RuleFinding& finding : findings) {
            if (finding.severity == Severity::blocking)
                return false;
        }
        return true;
    }

    bool operator==(const Proposal&) const = default;
};

}  // namespace quorvel
