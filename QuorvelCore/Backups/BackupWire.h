#pragma once
// The two records that cross the wire of the maker's measurement backup service: a followed search
// (BackupSearch) and one measured result of a search (BackupResult), with the checks that decide
// what may be sent and what may be taken back.
//
// The store travels by its case name ("appStore" or "googlePlay"), never by its stored value; only
// those two stores take part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/AnswerJSON.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

// "appStore" for appStore, "googlePlay" for googlePlay; nothing for iPad and mac, which never take
// part in the service.
std::optional<std::string_view> backupStoreName(Store store);

struct BackupSearch {
    std::string store{};     // "appStore" or "googlePlay"
    std::string term{};      // as the user follows it
    std::string country{};   // lower-case two-letter code
    std::string language{};  // the market's language tag

    // Only searches the service may be told about: a known store, a lower-case country with an App
    // Store storefront, a language tag of the form xx(x)(-subtag){0,2} of at most 16 characters, and
    // a term that is not blank (spaces and tabs aside), has at most 100 scalars and holds no control
    // character (C0, DEL, C1). Text that is not UTF-8 is never shareable.
    bool isShareable() const;

    // store, country, language and term joined by "|": the search's line in a plan fingerprint and
    // its "search" item in a results query.
    std::string line() const;

    // Texts compare as the user reads them: scalar by scalar after canonical composition, so a
    // composed and a decomposed "é" are the same search.
    bool operator==(const BackupSearch& other) const;
    // Field by field in order (store, term, country, language); the first unequal field decides.
    bool operator<(const BackupSearch& other) const;
};

// JSON: {"store", "term", "country", "language"}, all strings, all required on reading.
void to_json(JSON& json, const BackupSearch& search);
void from_json(const JSON& json, BackupSearch& search);

struct BackupResult {
    std::string store{};  // "appStore" or "googlePlay"
    std::string term{};
    std::string country{};
    std::string language{};
    Instant measuredAt{};
    int64_t sample = 0;                      // 0, 1 or 2 when well formed
    std::vector<std::string> ids{};          // store ids in rank order
    std::optional<int64_t> total{};          // the store's count of results
    std::optional<std::string> corrected{};  // the term the store searched instead
    std::optional<std::string> origin{};     // where the service's copy came from (JSON key "source")

    // Whether the import may trust it: a known store, sample 0-2, at most 250 (App Store) or 30
    // (Google Play) distinct non-empty ids of the store's form (up to 12 digits; up to 150 ASCII
    // letters, digits, "." and "_"), total 0-100000 when present, corrected at most 200 characters.
    // term, country, language, measuredAt and origin are not looked at.
    bool isWellFormed() const;

    bool operator==(const BackupResult&) const = default;
};

// Reads a result of a results page: the first seven keys required, "total", "corrected" and
// "source" optional (absent or null gives nothing). "measuredAt" must be a string in ISO 8601
// internet form, with or without fractional seconds; any other text throws
// BackupClient::Failure::unreadable. Other type mismatches throw DecodingError.
BackupResult decodeBackupResult(const AnswerTree::Value& json);

}  // namespace quorvel

template <>
struct std::hash<quorvel::BackupSearch> {
    size_t operator()(const quorvel::BackupSearch& search) const noexcept;
};
