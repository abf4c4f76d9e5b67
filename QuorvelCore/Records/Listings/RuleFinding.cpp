/*
 * Grades listing problems and stores them as JSON. A new finding gets its severity from the kind
 * and slot, whereas decoding takes all three members as stored and does not grade again. A change
 * to the grading therefore affects new findings, while stored ones keep their old severity.
 */
#include "QuorvelCore/Records/Listings/RuleFinding.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

using Case = FindingKind::Case;

std::string_view storedValue(Severity severity) {
    switch (severity) {
        case Severity::advice:
            return "advice";
        case Severity::warning:
            return "warning";
        case Severity::blocking:
            return "blocking";
    }
    return "advice";
}

RuleFinding RuleFinding::make(ListingSlot slot, FindingKind kind) {
    // Must come before the next line, which moves the kind away.
    const Severity severity = severityOf(slot, kind);
    return RuleFinding{slot, std::move(kind), severity};
}

Severity RuleFinding::severityOf(ListingSlot slot, const FindingKind& kind) {
    // There is no default label, so a compiler that warns about unhandled cases can point out a
    // newly added kind; without a branch it would end up as advice.
    switch (kind.kind) {
        case Case::tooLong:
        case Case::empty:
        case Case::competitorName:
        case Case::brandMissing:
        case Case::emoji:
        case Case::mustKeep:
        case Case::frozenChanged:
            return Severity::blocking;
        case Case::claim:
            // The one kind whose severity depends on the slot: a claim blocks in title but is mere
            // advice in, say, shortDescription.
            return slot == ListingSlot::title ? Severity::blocking : Severity::advice;
        case Case::spaceAroundComma:
        case Case::emptyKeyword:
        case Case::plural:
        case Case::duplicateWord:
        case Case::wordApp:
        case Case::competitorWord:
        case Case::targetMissing:
        case Case::unknownFact:
        case Case::removedWithoutReason:
            return Severity::warning;
        case Case::alsoIn:
        case Case::underFilled:
        case Case::allCaps:
        case Case::repairFailed:
        case Case::wordsLeftOut:
            return Severity::advice;
    }
    return Severity::advice;
}

void to_json(JSON& json, Severity severity) {
    json = std::string(storedValue(severity));
}

void from_json(const JSON& json, Severity& severity) {
    const std::string text = decodeString(json);
    // Compares against storedValue rather than a second set of literals, so both directions stay
    // in step. A new severity must be added to this list, or it could be written but not read
    // back.
    for (Severity each : {Severity::advice, Severity::warning, Severity::blocking}) {
        if (storedValue(each) == text) {
            severity = each;
            return;
        }
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted, "unknown severity " + text);
}

void to_json(JSON& json, const RuleFinding& finding) {
    json = JSON::object();
    json["slot"] = finding.slot;
    json["kind"] = finding.kind;
    json["severity"] = finding.severity;
}

void from_json(const JSON& json, RuleFinding& finding) {
    // The three members are read into a local finding, so if one is missing or invalid the target
    // stays untouched.
    RuleFinding read;
    requiredMember(json, "slot").get_to(read.slot);
    requiredMember(json, "kind").get_to(read.kind);
    requiredMember(json, "severity").get_to(read.severity);
    finding = std::move(read);
}

}  // namespace quorvel
