/*
 * Defines which searches may go out and which results may come in, and turns both into and out of
 * JSON. Contributions asks isShareable before it queues a page. decodeBackupResult checks only the
 * shape of the JSON and the date, so the ranges of a decoded result are left to isWellFormed.
 * Equality, order and hash of BackupSearch all go through comparable and must stay that way, since
 * BackupSync sorts searches and keeps them in hash sets.
 */
#include "QuorvelCore/Backups/BackupWire.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <unordered_set>

#include "QuorvelCore/Backups/BackupClient.h"
#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/DecodingError.h"
#include "QuorvelCore/Base/DecodingHelpers.h"
#include "QuorvelCore/Base/Graphemes.h"
#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSON.h"
#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Base/ValidUTF8.h"
#include "QuorvelCore/Records/Common/StorefrontTable.h"

namespace quorvel {

namespace {

constexpr std::string_view appStoreName = "appStore";
constexpr std::string_view googlePlayName = "googlePlay";

// Exact and case-sensitive: "appstore" is not a known store.
bool isServiceStore(std::string_view store) {
    return store == appStoreName || store == googlePlayName;
}

bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return isLower(c) || (c >= 'A' && c <= 'Z');
}

// [a-z]{2,3}(-[A-Za-z0-9]{1,8}){0,2}, at most 16 characters.
bool isLanguageTag(std::string_view language) {
    if (language.size() > 16)
        return false;
    size_t at = 0;
    while (at < language.size() && isLower(language[at]))
        ++at;
    // The primary part ends at the first character that is not a lower-case letter, so "EN" stops
    // at 0 and "english" at 7, and both are refused.
    if (at < 2 || at > 3)
        return false;
    int subtags = 0;
    while (at < language.size()) {
        // Each round takes one hyphen and the subtag after it. "zh-Hant-TW" passes with two
        // subtags, a third is refused, and "en-" fails below because nothing follows the hyphen.
        if (language[at] != '-' || ++subtags > 2)
            return false;
        const size_t start = ++at;
        while (at < language.size() && (isLetter(language[at]) || isDigit(language[at])))
            ++at;
        if (at == start || at - start > 8)
            return false;
    }
    return true;
}

bool isControl(UChar32 c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Not blank once spaces (Zs) and tabs are trimmed, at most 100 scalars, no control character.
bool isShareableTerm(std::string_view term) {
    if (!isValidUTF8(term))
        return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(term.data());
    const auto length = static_cast<int32_t>(term.size());
    int32_t at = 0;
    int64_t scalars = 0;
    bool blank = true;
    while (at < length) {
        UChar32 c = 0;
        // Moves `at` past one whole scalar, however many bytes it takes, so the limit of 100
        // counts scalars and not bytes.
        U8_NEXT(bytes, at, length, c);
        if (c < 0 || isControl(c) || ++scalars > 100)
            return false;
        // A tab never gets this far, as it is refused above as a control character. Other
        // separators, such as the no-break space, count as blank too, and an empty term stays
        // blank.
        if (u_charType(c) != U_SPACE_SEPARATOR)
            blank = false;
    }
    return !blank;
}

// Characters as the user sees them (grapheme clusters).
int64_t characterCount(std::string_view text) {
    return Graphemes::count(text);
}

// The store must have been checked before: whatever is not the App Store gets the Google Play
// rule. Sizes are in bytes, which equals characters here because only ASCII passes.
bool isWellFormedID(std::string_view store, std::string_view id) {
    if (id.empty())
        return false;
    if (store == appStoreName) {
        if (id.size() > 12)
            return false;
        for (char c : id) {
            if (!isDigit(c))
                return false;
        }
        return true;
    }
    if (id.size() > 150)
        return false;
    for (char c : id) {
        if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_')
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string_view> backupStoreName(Store store) {
    switch (store) {
        case Store::appStore:
            return appStoreName;
        case Store::googlePlay:
            return googlePlayName;
        case Store::iPad:
        case Store::mac:
            return std::nullopt;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn about a new store.
    return std::nullopt;
}

bool BackupSearch::isShareable() const {
    // The cheap checks come first and the scan of the term last. "FR" already fails the lower-case
    // comparison.
    return isServiceStore(store) && country == lowercased(country) &&
           StorefrontTable::id(country).has_value() && isLanguageTag(language) && isShareableTerm(term);
}

// The term is free text and stands last, so a "|" inside it doesn't blur the fields before it. The
// fields go in as stored, not composed as in the comparisons.
std::string BackupSearch::line() const {
    std::string text = store;
    text += '|';
    text += country;
    text += '|';
    text += language;
    text += '|';
    text += term;
    return text;
}

namespace {

// The fields in comparison order, composed: their bytes then compare in scalar order.
std::array<std::string, 4> comparable(const BackupSearch& search) {
    // The array compares element by element, so the order of the fields here is the sort order.
    return {composed(search.store), composed(search.term), composed(search.country),
            composed(search.language)};
}

}  // namespace

bool BackupSearch::operator==(const BackupSearch& other) const {
    return comparable(*this) == comparable(other);
}

bool BackupSearch::operator<(const BackupSearch& other) const {
    return comparable(*this) < comparable(other);
}

void to_json(JSON& json, const BackupSearch& search) {
    json = JSON::object();
    json["store"] = search.store;
    json["term"] = search.term;
    json["country"] = search.country;
    json["language"] = search.language;
}

void from_json(const JSON& json, BackupSearch& search) {
    search.store = decodeString(requiredMember(json, "store"));
    search.term = decodeString(requiredMember(json, "term"));
    search.country = decodeString(requiredMember(json, "country"));
    search.language = decodeString(requiredMember(json, "language"));
}

bool BackupResult::isWellFormed() const {
    if (!isServiceStore(store) || sample < 0 || sample > 2)
        return false;
    // No lower limit: an empty list is well formed, as a search may find nothing.
    const size_t cap = store == appStoreName ? 250 : 30;
    if (ids.size() > cap)
        return false;
    if (total && (*total < 0 || *total > 100000))
        return false;
    // Counted in grapheme clusters, unlike the term of a search, which is limited in scalars.
    if (corrected && characterCount(*corrected) > 200)
        return false;
    // The views point into ids, which stays unchanged while the set lives.
    std::unordered_set<std::string_view> seen;
    for (const std::string& id : ids) {
        // insert reports false for an id already seen, so "12", "34", "12" fails at the third.
        if (!isWellFormedID(store, id) || !seen.insert(id).second)
            return false;
    }
    return true;
}

// The using lines choose the AnswerJSON readers, not the helpers of the same names that from_json
// uses. A sample of 7 is decoded without complaint and only refused by isWellFormed.
BackupResult decodeBackupResult(const AnswerTree::Value& json) {
    using AnswerJSON::decodeInt64;
    using AnswerJSON::decodeString;
    using AnswerJSON::optionalMember;
    using AnswerJSON::requiredMember;
    using AnswerJSON::Value;
    BackupResult result;
    result.store = decodeString(requiredMember(json, "store"));
    result.term = decodeString(requiredMember(json, "term"));
    result.country = decodeString(requiredMember(json, "country"));
    result.language = decodeString(requiredMember(json, "language"));
    // parseISO8601 takes the form with fractional seconds and the one without.
    const std::optional<Instant> measuredAt = parseISO8601(decodeString(requiredMember(json, "measuredAt")));
    if (!measuredAt)
        throw BackupClient::Failure::unreadable();
    result.measuredAt = *measuredAt;
    result.sample = decodeInt64(requiredMember(json, "sample"));
    const Value& ids = requiredMember(json, "ids");
    // Tested before the size is read and the elements are walked.
    if (!ids.is_array())
        throw DecodingError(DecodingError::Kind::typeMismatch,
                            std::string("ids: expected an array, found ") + AnswerJSON::typeName(ids));
    result.ids.reserve(ids.size());
    for (const Value& id : ids)
        result.ids.push_back(decodeString(id));
    const Value* total = optionalMember(json, "total");
    result.total = total ? std::optional<int64_t>(decodeInt64(*total)) : std::nullopt;
    const Value* corrected = optionalMember(json, "corrected");
    result.corrected = corrected ? std::optional<std::string>(decodeString(*corrected)) : std::nullopt;
    const Value* origin = optionalMember(json, "source");
    result.origin = origin ? std::optional<std::string>(decodeString(*origin)) : std::nullopt;
    return result;
}

}  // namespace quorvel

size_t std::hash<quorvel::BackupSearch>::operator()(const quorvel::BackupSearch& search) const noexcept {
    // Hashes the composed fields because equal searches must have equal hashes: with the raw
    // bytes, a set could hold a composed and a decomposed "é" as two searches.
    const auto fields = quorvel::comparable(search);
    return quorvel::hashFields(fields[0], fields[1], fields[2], fields[3]);
}
