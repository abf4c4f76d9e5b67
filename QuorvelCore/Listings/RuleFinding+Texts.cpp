// A finding as one line of text: the texts stand above the record, so this is written here.
#include "QuorvelCore/Records/Listings/RuleFinding.h"

#include "QuorvelCore/Strings/Finding.h"
#include "QuorvelCore/Strings/Listing.h"

namespace quorvel {

using Case = FindingKind::Case;

// The text is chosen by kind.kind alone and the severity plays no part, so regrading a finding
// leaves its wording as it was. The switch has no default: a kind added to the enum needs a case
// here, or its message is empty.
std::string RuleFinding::message() const {
    namespace F = Strings::Finding;
    const std::string field = label(slot);
    const std::string& text = kind.text;
    switch (kind.kind) {
        case Case::tooLong:
            // The last argument is the excess: a count of 34 against a limit of 30 passes 4.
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
        // Here slot is the field the finding is about and kind.slot the other field holding the
        // same word; any other field than the name gets the subtitle wording.
        case Case::alsoIn:
            return kind.slot == ListingSlot::name ? F::alsoInName(field, text)
                                                  : F::alsoInSubtitle(field, text);
        case Case::competitorName:
            return F::competitorName(field, text);
        case Case::competitorWord:
            return F::competitorWord(field, text);
        case Case::underFilled:
            // The subtraction runs the other way round than for tooLong: 70 of 100 passes 30, the
            // room still free.
            return F::underFilled(field, kind.count, kind.limit, kind.limit - kind.count);
        case Case::brandMissing:
            return F::brandMissing(field, text);
        case Case::emoji:
            return F::emoji(field);
        case Case::claim:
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
    // Reached only when kind.kind holds none of the values listed above.
    return {};
}

}  // namespace quorvel
