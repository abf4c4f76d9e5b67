/*
 * Grades a rule finding, words it for display and converts it to and from JSON. make derives the
 * severity from slot and kind through severityOf and keeps it in the record, and reading JSON
 * takes the stored severity as it stands, so a change of the grading reaches newly made findings
 * only. The words for a severity come from storedValue in both directions, which keeps writing and
 * reading in step.
 */
#include "QuorvelCore/Listings/RuleFinding.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Strings/Finding.h"
#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

using Case = FindingKind::Case;

// These words are the stored form: after renaming one, findings saved with the old word no longer
// decode.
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
    // Graded before the record is built, because the initializer moves kind away ahead of its
    // third member; grading there would read a moved-from kind.
    const Severity severity = severityOf(slot, kind);
    return RuleFinding{slot, std::move(kind), severity};
}

// The slot matters for claim only: a claim in the title is blocking, the same claim in another
// field is advice. Every other kind has one severity wherever it occurs.
Severity RuleFinding::severityOf(ListingSlot slot, const FindingKind& kind) {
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

// Built anew from slot and kind at each call and not written to JSON, so a changed wording also
// shows for findings saved earlier.
std::string RuleFinding::message() const {
    namespace F = Strings::Finding;
    const std::string field = label(slot);
    const std::string& text = kind.text;
    switch (kind.kind) {
        case Case::tooLong:
            return F::tooLong(field, kind.count, kind.limit, kind.count - kind.limit);
        case Case::empty:
            return F::empty(field);
        case Case::spaceAroundComma:
            return F::spaceAroundComma(field);
        case Case::emptyKeyword:
            return F::emptyKeyword(field);
        case Case::plural:
            return F::plural(field, text, kind.singular);
        case Case::duplicateWord:
            return F::duplicate(field, text);
        case Case::wordApp:
            return F::wordApp(field);
        case Case::alsoIn:
            return kind.slot == ListingSlot::name ? F::alsoInName(field, text)
                                                  : F::alsoInSubtitle(field, text);
        case Case::competitorName:
            return F::competitorName(field, text);
        case Case::competitorWord:
            return F::competitorWord(field, text);
        case Case::underFilled:
            // The number passed last is the unused room, limit minus count: 85 of 100 gives 15.
            return F::underFilled(field, kind.count, kind.limit, kind.limit - kind.count);
        case Case::brandMissing:
            return F::brandMissing(field, text);
        case Case::emoji:
            return F::emoji(field);
        case Case::claim:
            // The title has its own wording, matching severityOf, where the same test makes the
            // claim blocking.
            return slot == ListingSlot::title ? F::claimInTitle(field, text) : F::claim(field, text);
        case Case::allCaps:
            return F::allCaps(field, text);
        case Case::targetMissing:
            return F::targetMissing(text);
        case Case::unknownFact:
            return F::unknownFact(kind.fact);
        case Case::mustKeep:
            return F::mustKeep(field, text);
        case Case::repairFailed:
            return F::repairFailed(text);
        case Case::frozenChanged:
            return F::frozenChanged(field);
        case Case::removedWithoutReason:
            return F::removedWithoutReason(field, text);
        case Case::wordsLeftOut:
            return F::wordsLeftOut(kind.left(), kind.of());
    }
    return {};
}

// Stored as a word and not as a number, so reordering the enumerators leaves saved findings
// readable.
void to_json(JSON& json, Severity severity) {
    json = std::string(storedValue(severity));
}

void from_json(const JSON& json, Severity& severity) {
    const std::string text = decodeString(json);
    // A severity missing from this list would still be written but could not be read back. The
    // comparison is exact, so "Advice" is refused.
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
    // Decoded into a local and moved over at the end, so a throw at any member leaves the caller's
    // finding unchanged.
    RuleFinding read;
    requiredMember(json, "slot").get_to(read.slot);
    requiredMember(json, "kind").get_to(read.kind);
    requiredMember(json, "severity").get_to(read.severity);
    finding = std::move(read);
}

}  // namespace quorvel
