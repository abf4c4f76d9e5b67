#pragma once
// One parsed answer of a store search, as the App Store and Google Play search readers build it, and
// one result of it with its name. A page carries no reference to the raw answer it was read from:
// the search service pairs the two.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Search/FaceMap.h"

namespace quorvel {

struct SearchEntry {
    std::string id{};  // the App Store numeric id as text, or the Google Play package
    std::string name{};
    std::optional<std::string> subtitle{};  // the short line under the name, when the result has one

    bool operator==(const SearchEntry&) const = default;
};

// JSON: {"id", "name", "subtitle"}, "subtitle" left out when absent and read as absent when missing.
// Decoding throws DecodingError.
void to_json(JSON& json, const SearchEntry& entry);
void from_json(const JSON& json, SearchEntry& entry);

struct SearchPage {
    std::vector<std::string> ids{};       // every result read, in the store's order; the first is position 1
    std::optional<int64_t> totalCount{};  // the number of results the store says there are
    std::optional<std::string> spellCorrection{};  // the term the store searched instead of the one asked
    std::optional<std::string> termEcho{};         // the term the store says it searched
    std::optional<std::string> storefront{};       // the storefront the answer says it is for
    std::vector<SearchEntry> top{};                // the leading results with their names, in order
    FaceMap faces{};                               // what the answer shows of each app, by store id
    int64_t featured = 0;  // of the leading ids, how many are featured cards rather than results listed
    bool noResultsNotice = false;  // the store's own notice that nothing matched, shown instead of any app

    bool operator==(const SearchPage&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::SearchEntry> {
    size_t operator()(const quorvel::SearchEntry& entry) const noexcept;
};
