#pragma once
// One problem found in a proposed listing text: the field it concerns, what is wrong and how much it
// matters. The severity follows from the kind and the field when a finding is made; a finding read
// back from JSON keeps the severity it was stored with.
#include <string>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Listings/FindingKind.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

// Ordered by declaration: advice is the lowest. A blocking finding stops a proposal from being
// written to a store console; the others are only shown.
enum class Severity { advice, warning, blocking };

std::string_view storedValue(Severity severity);

struct RuleFinding {
    ListingSlot slot = ListingSlot::name;
    FindingKind kind{};
    Severity severity = Severity::advice;

    // The only way the checks make a finding: the severity comes from the kind and the slot.
    static RuleFinding make(ListingSlot slot, FindingKind kind);
    static Severity severityOf(ListingSlot slot, const FindingKind& kind);

    // The finding as one line in the interface language (Strings::Finding); defined in
    // Listings/RuleFinding+Texts.cpp, on the floor above the texts.
    std::string message() const;

    bool operator==(const RuleFinding&) const = default;
};

// {"slot": slot name, "kind": {...}, "severity": "advice" | "warning" | "blocking"}.
void to_json(JSON& json, Severity severity);
void from_json(const JSON& json, Severity& severity);
void to_json(JSON& json, const RuleFinding& finding);
void from_json(const JSON& json, RuleFinding& finding);

}  // namespace quorvel
