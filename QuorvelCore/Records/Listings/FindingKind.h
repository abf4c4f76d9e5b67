#pragma once
// What a finding of the listing checks says is wrong, with the data that describes it. Every case
// carries at most a few values, so one record holds them all: count and limit (tooLong, underFilled;
// left and of for wordsLeftOut), text (the word, name, brand, claim or reason; the plural of plural),
// singular (plural), slot (alsoIn) and fact (unknownFact).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Listings/ListingSlot.h"

namespace quorvel {

struct FindingKind {
    // Declaration order is the stored order of the cases; findings keep the order they were raised in.
    enum class Case {
        tooLong,
        empty,
        spaceAroundComma,
        emptyKeyword,
        plural,
        duplicateWord,
        wordApp,
        alsoIn,
        competitorName,
        competitorWord,
        underFilled,
        brandMissing,
        emoji,
        claim,
        allCaps,
        targetMissing,
        unknownFact,
        mustKeep,
        repairFailed,
        frozenChanged,
        removedWithoutReason,
        wordsLeftOut,
    };

    Case kind = Case::empty;
    int64_t count = 0;
    int64_t limit = 0;
    std::string text{};
    std::string singular{};
    ListingSlot slot = ListingSlot::name;
    int64_t fact = 0;

    static FindingKind tooLong(int64_t count, int64_t limit) { return {Case::tooLong, count, limit}; }
    static FindingKind empty() { return {Case::empty}; }
    static FindingKind spaceAroundComma() { return {Case::spaceAroundComma}; }
    static FindingKind emptyKeyword() { return {Case::emptyKeyword}; }
    static FindingKind plural(std::string plural, std::string singular) {
        return {Case::plural, 0, 0, std::move(plural), std::move(singular)};
    }
    static FindingKind duplicateWord(std::string word) {
        return withText(Case::duplicateWord, std::move(word));
    }
    static FindingKind wordApp() { return {Case::wordApp}; }
    static FindingKind alsoIn(std::string word, ListingSlot slot) {
        return {Case::alsoIn, 0, 0, std::move(word), {}, slot};
    }
    static FindingKind competitorName(std::string name) {
        return withText(Case::competitorName, std::move(name));
    }
    static FindingKind competitorWord(std::string word) {
        return withText(Case::competitorWord, std::move(word));
    }
    static FindingKind underFilled(int64_t count, int64_t limit) { return {Case::underFilled, count, limit}; }
    static FindingKind brandMissing(std::string brand) {
        return withText(Case::brandMissing, std::move(brand));
    }
    static FindingKind emoji() { return {Case::emoji}; }
    static FindingKind claim(std::string claim) { return withText(Case::claim, std::move(claim)); }
    static FindingKind allCaps(std::string word) { return withText(Case::allCaps, std::move(word)); }
    static FindingKind targetMissing(std::string word) {
        return withText(Case::targetMissing, std::move(word));
    }
    static FindingKind unknownFact(int64_t fact) {
        return {Case::unknownFact, 0, 0, {}, {}, ListingSlot::name, fact};
    }
    static FindingKind mustKeep(std::string word) { return withText(Case::mustKeep, std::move(word)); }
    static FindingKind repairFailed(std::string reason) {
        return withText(Case::repairFailed, std::move(reason));
    }
    static FindingKind frozenChanged() { return {Case::frozenChanged}; }
    static FindingKind removedWithoutReason(std::string word) {
        return withText(Case::removedWithoutReason, std::move(word));
    }
    static FindingKind wordsLeftOut(int64_t left, int64_t of) { return {Case::wordsLeftOut, left, of}; }

    // wordsLeftOut's two numbers.
    int64_t left() const { return count; }
    int64_t of() const { return limit; }

    // The case name, which is also its JSON key: "tooLong", "duplicateWord" ...
    static std::string_view name(Case kind);

    bool operator==(const FindingKind&) const = default;

  private:
    static FindingKind withText(Case kind, std::string text) { return {kind, 0, 0, std::move(text)}; }
};

// {"<case>": {labelled values}}: {"count","limit"}, {"plural","singular"}, {"word","slot"}, {"left","of"},
// {"_0"} for a case with one value, {} for a case without. Reading refuses an object with other than
// exactly one known case key (DecodingError).
void to_json(JSON& json, const FindingKind& kind);
void from_json(const JSON& json, FindingKind& kind);

}  // namespace quorvel
