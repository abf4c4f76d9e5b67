#pragma once
// The phrases of a niche run: the candidates chosen for searching and, as stored, what each search
// showed. Plain values shared by the run service (NicheFinder), its storage (NicheStore.h)
// and the niche page.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Base/JSONFwd.h"
#include "QuorvelCore/Base/Time.h"

namespace quorvel {

// Where a candidate phrase came from; stored as the case name.
enum class NicheSource { names, suggested };

// A phrase chosen for searching.
struct NicheCandidate {
    std::string term{};  // as it will be searched
    NicheSource source = NicheSource::names;
    int64_t sharedBy = 0;  // chart apps using the phrase in their names

    bool operator==(const NicheCandidate&) const = default;
};

// One of the first results of a searched phrase. JSON: {"id", "name", "icon", "rating",
// "ratings"}, absent values left out; reading requires "id" and "name" (strings) and throws
// DecodingError without them.
struct NicheTopApp {
    std::string id{};  // App Store app id
    std::string name{};
    std::optional<std::string> icon{};  // icon image address
    std::optional<double> rating{};     // average user rating
    std::optional<int64_t> ratings{};   // number of ratings

    bool operator==(const NicheTopApp&) const = default;
};

// What the first results of one search show.
struct NicheFacts {
    int64_t results = 0;                     // results of the search, all of them
    int64_t known = 0;                       // apps of the first ten with a known number of ratings
    int64_t weak = 0;                        // of those, apps with fewer than NicheFinder::weakRatings
    std::optional<int64_t> medianRatings{};  // of the first ten, each empty place counted as 0
    std::optional<double> averageRating{};   // mean of the positive ratings of the first ten

    // From the first results of a search and its result count.
    static NicheFacts of(const std::vector<NicheTopApp>& top, int64_t results);

    // Empty places in the first ten.
    int64_t open() const;
    // Places in the first ten a new app could plausibly take: min(10, open + weak).
    int64_t withinReach() const;
    // Competition::difficulty of the median; absent without a median.
    std::optional<int64_t> difficulty() const;
    // In whole percent, the share of a phrase's popularity its score keeps; absent without a median.
    std::optional<int64_t> reach() const;

    bool operator==(const NicheFacts&) const = default;
};

// One phrase of a run, as stored; identified by its ordinal.
struct NichePhrase {
    int64_t ordinal = 0;  // place of the candidate in the run, from 0
    std::string term{};
    NicheSource source = NicheSource::names;
    int64_t sharedBy = 0;
    std::optional<Instant> searchedAt{};
    std::optional<std::string> corrected{};  // what the store searched instead
    std::optional<NicheFacts> facts{};       // absent before the search and when corrected
    std::vector<NicheTopApp> top{};          // at most ten
    std::optional<int64_t> popularity{};     // 0...100
    std::optional<bool> popularityIsEstimate{};
    std::optional<int64_t> score{};  // 0...100

    int64_t id() const { return ordinal; }
    bool searched() const { return searchedAt.has_value(); }
    // The term holds a title separator, or is the name of one of the top apps.
    bool isAppName() const;

    bool operator==(const NichePhrase&) const = default;
};

std::string_view storedValue(NicheSource source);

void to_json(JSON& json, const NicheTopApp& app);
void from_json(const JSON& json, NicheTopApp& app);

}  // namespace quorvel

template <>
struct std::hash<quorvel::NicheTopApp> {
    size_t operator()(const quorvel::NicheTopApp& app) const noexcept {
        return quorvel::hashFields(app.id, app.name, app.icon, app.rating, app.ratings);
    }
};
