#pragma once
// An AI-proposed listing as the store writers read it: its store, its listing language, the proposed
// texts and the severities of the rule findings that decide whether it may be written at all.
#include <string>
#include <vector>

#include "QuorvelCore/GooglePlay/ListingSlot.h"
#include "QuorvelCore/Records/Store.h"

namespace quorvel {

// Ordered by declaration: advice is the lowest.
enum class Severity { advice, warning, blocking };

// One problem found in a proposed text: the field it concerns and how much it matters.
struct RuleFinding {
    ListingSlot slot = ListingSlot::name;
    Severity severity = Severity::advice;

    bool operator==(const RuleFinding&) const = default;
};

// What a proposal was made from, as far as the store writers read it: the live listing of that moment.
struct ProposalFacts {
    ListingText live;

    bool operator==(const ProposalFacts&) const = default;
};

struct Proposal {
    Store store = Store::appStore;
    std::string locale;  // the listing language, "en-US"
    ListingText text;    // the proposed texts
    std::vector<RuleFinding> findings;
    ProposalFacts facts{};  // the live texts the proposal starts from

    // No blocking finding: advice and warnings never stop a write.
    bool isPreparable() const {
        for (const auto& finding : findings) {
            if (finding.severity == Severity::blocking)
                return false;
        }
        return true;
    }

    bool operator==(const Proposal&) const = default;
};

}  // namespace quorvel
