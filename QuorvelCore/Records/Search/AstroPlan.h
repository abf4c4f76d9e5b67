#pragma once
// What an import of another tool's keyword export leaves aside and does.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

// The most searches one import adds: what a day's measurement can make of them. A store takes a search
// every 1.2 seconds, 72,000 in a day, and the day measures every search three times.
inline constexpr int64_t maxImportedSearches = 24'000;

// A line of the file that the import leaves aside, and why.
struct AstroSkip {
    enum class Reason { noApp, noKeyword, noCountry, unreadable };

    int64_t line = 0;  // the 1-based physical line in the file
    Reason reason = Reason::unreadable;

    bool operator==(const AstroSkip&) const = default;
};

// What of a readable line the import leaves out because it holds what a typed text may not: the whole
// line for a cell it keeps or shows (a keyword, an app's name or id, a platform, a country), else only
// its note or the tags of it that do not clean.
struct AstroLeftOut {
    // tagsPastCap: the tags of a cell past the first KeywordTags::maxTags.
    enum class Part { line, note, tags, tagsPastCap };

    int64_t line = 0;  // the 1-based physical line the record starts on
    Part part = Part::line;
    int64_t tags = 0;  // the tags left out, for Part::tags and Part::tagsPastCap

    bool operator==(const AstroLeftOut&) const = default;
};

// What an import does, before or after it runs.
struct AstroPlan {
    struct App {
        std::string storeID{};
        std::string name{};
        bool isNew = false;  // created by the import and added as the user's own
        int64_t searches = 0;
        Store store = Store::appStore;
        bool operator==(const App&) const = default;
    };
    // An app of a platform that no followed store covers.
    struct OtherStore {
        std::string name{};
        std::string platform{};  // as the export writes it: "macos", "watchos" ...
        bool operator==(const OtherStore&) const = default;
    };

    std::vector<App> apps{};
    int64_t searches = 0;  // searches to add
    int64_t keywords = 0;
    std::vector<std::string> countries{};   // the countries of the searches to add
    std::vector<std::string> outside{};     // country codes outside the measured countries
    std::vector<std::string> unreleased{};  // names of apps without an App Store id yet
    std::vector<OtherStore> otherStores{};
    int64_t alreadyTracked = 0;  // searches already followed
    int64_t popularities = 0;    // popularity values brought along
    int64_t notes = 0;
    int64_t tagged = 0;
    std::vector<AstroSkip> skipped{};
    std::vector<AstroLeftOut> leftOut{};  // in file order

    // No search to add, but notes or tags.
    bool bringsOnlyNotes() const { return searches == 0 && notes + tagged > 0; }

    bool operator==(const AstroPlan&) const = default;
};

}  // namespace quorvel
