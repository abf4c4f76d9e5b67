/*
 * Converts a finding to and from a JSON object whose single key is the case name and whose value
 * holds that case's data. The name table links both directions: writing indexes it by the enum
 * value, reading turns the position found back into the enum. Two parallel switches then choose
 * the labels, and carriesText settles for both which remaining cases hold a text. A new case with
 * data therefore needs the same treatment in the writer and the reader.
 */
#include "QuorvelCore/Records/Listings/FindingKind.h"

#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/JSON.h"

namespace quorvel {

namespace {

// The position in this table is the enum value, so names must follow the declaration order of
// Case. The assertion below checks only the number of names: two swapped entries would compile and
// store findings under each other's name.
constexpr const char* caseNames[] = {
    "tooLong",        "empty",         "spaceAroundComma",
    "emptyKeyword",   "plural",        "duplicateWord",
    "wordApp",        "alsoIn",        "competitorName",
    "competitorWord", "underFilled",   "brandMissing",
    "emoji",          "claim",         "allCaps",
    "targetMissing",  "unknownFact",   "mustKeep",
    "repairFailed",   "frozenChanged", "removedWithoutReason",
    "wordsLeftOut",
};
static_assert(std::size(caseNames) == static_cast<size_t>(FindingKind::Case::wordsLeftOut) + 1);

using Case = FindingKind::Case;

// Lists the cases whose one value is a text under "_0". The cases plural and alsoIn also use the
// text field but have labels of their own, so they are absent here. A text case missing from this
// list would be written as {} and lose its text.
bool carriesText(Case kind) {
    switch (kind) {
        case Case::duplicateWord:
        case Case::competitorName:
        case Case::competitorWord:
        case Case::brandMissing:
        case Case::claim:
        case Case::allCaps:
        case Case::targetMissing:
        case Case::mustKeep:
        case Case::repairFailed:
        case Case::removedWithoutReason:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Indexes the table without a range check, so kind must be one of the declared cases.
std::string_view FindingKind::name(Case kind) {
    return caseNames[static_cast<size_t>(kind)];
}

// For example, tooLong(34, 30) becomes {"tooLong":{"count":34,"limit":30}}.
void to_json(JSON& json, const FindingKind& kind) {
    JSON values = JSON::object();
    switch (kind.kind) {
        case Case::tooLong:
        case Case::underFilled:
            values["count"] = kind.count;
            values["limit"] = kind.limit;
            break;
        // Shares the count and limit fields under other labels: wordsLeftOut(2, 9) gives
        // {"left":2,"of":9}.
        case Case::wordsLeftOut:
            values["left"] = kind.count;
            values["of"] = kind.limit;
            break;
        case Case::plural:
            values["plural"] = kind.text;
            values["singular"] = kind.singular;
            break;
        case Case::alsoIn:
            values["word"] = kind.text;
            values["slot"] = kind.slot;
            break;
        case Case::unknownFact:
            values["_0"] = kind.fact;
            break;
        // Cases without data, such as emoji, fall through here with values still {}.
        default:
            if (carriesText(kind.kind))
                values["_0"] = kind.text;
            break;
    }
    json = JSON::object();
    json[std::string(FindingKind::name(kind.kind))] = std::move(values);
}

void from_json(const JSON& json, FindingKind& kind) {
    // Gives the position of the key in caseNames, which the cast below turns into the Case.
    const size_t index = decodeCaseIndex(json, caseNames);
    if (json.size() != 1)
        throw DecodingError(DecodingError::Kind::typeMismatch, "Invalid number of keys found, expected one.");
    // Fields the case does not use keep their defaults, as in the factory methods, so a finding
    // read back equals the one written.
    FindingKind read;
    read.kind = static_cast<Case>(index);
    const JSON& values = json.at(caseNames[index]);
    if (!values.is_object())
        throw DecodingError(DecodingError::Kind::typeMismatch, std::string("Expected an object but found ") +
                                                                   jsonTypeName(values) + " instead.");
    switch (read.kind) {
        case Case::tooLong:
        case Case::underFilled:
            read.count = decodeInt64(requiredMember(values, "count"));
            read.limit = decodeInt64(requiredMember(values, "limit"));
            break;
        case Case::wordsLeftOut:
            read.count = decodeInt64(requiredMember(values, "left"));
            read.limit = decodeInt64(requiredMember(values, "of"));
            break;
        case Case::plural:
            read.text = decodeString(requiredMember(values, "plural"));
            read.singular = decodeString(requiredMember(values, "singular"));
            break;
        case Case::alsoIn:
            read.text = decodeString(requiredMember(values, "word"));
            requiredMember(values, "slot").get_to(read.slot);
            break;
        case Case::unknownFact:
            read.fact = decodeInt64(requiredMember(values, "_0"));
            break;
        default:
            if (carriesText(read.kind))
                read.text = decodeString(requiredMember(values, "_0"));
            break;
    }
    // Reached only when every value the case needs has decoded; before that the caller's record is
    // unchanged.
    kind = std::move(read);
}

}  // namespace quorvel
