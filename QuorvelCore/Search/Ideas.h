#pragma once
// Keyword ideas: the store's own suggestions around a seed word, and, idea by idea, where an app
// ranks for one and how crowded its search is. Nothing is stored here; the caller keeps the ideas.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/ObservationStatus.h"
#include "QuorvelCore/Records/Search/Competition.h"
#include "QuorvelCore/Search/WordIdea.h"

namespace quorvel {

class QuorvelDatabase;
class SearchService;

namespace Ideas {

// The form ideas are compared in: canonical composition (NFC), then lower case. Texts that differ
// only in case or in composed versus decomposed accents are one idea.
std::string key(std::string_view text);

// The suggestions of a seed: the ideas, or unavailable when neither request was answered.
struct Found {
    std::optional<std::vector<WordIdea>> ideas{};  // none: unavailable

    static Found of(std::vector<WordIdea> ideas) { return {std::move(ideas)}; }
    static Found unavailable() { return {}; }
    bool isUnavailable() const { return !ideas; }
    bool operator==(const Found&) const = default;
};

// The store check of one idea: the app's status in the search and its competition (none when too few
// rating counts are known), or unavailable when the search gave no page.
struct Checked {
    struct Result {
        ObservationStatus status;
        std::optional<Competition> competition{};
        bool operator==(const Result&) const = default;
    };
    std::optional<Result> checked{};  // none: unavailable

    static Checked of(ObservationStatus status, std::optional<Competition> competition) {
        return {Result{std::move(status), std::move(competition)}};
    }
    static Checked unavailable() { return {}; }
    bool isUnavailable() const { return !checked; }
    bool operator==(const Checked&) const = default;
};

// Asks the store's suggestions for the trimmed seed, then for it followed by a space, one after the
// other; walks both answers in order, keeping each trimmed suggestion that is not empty, carries no
// title separator and was not met before (by key), marked tracked when its key is one of `tracked`'s.
// A blank seed answers no ideas and asks nothing. Blocks while the store answers; never throws but a
// cancellation.
Found find(std::string_view seed, const Market& market, const SearchService& search,
           const std::set<std::string>& tracked);

// Searches the text as given once: the app's status on the page (within the store's search cap) and
// the competition of its first ten results. Blocks while the store answers; never throws but a
// cancellation.
Checked check(std::string_view text, const Market& market, std::string_view appStoreID,
              const SearchService& search);

// The concept label ideas from this seed are tracked under for the app in the market: that of the
// app's first tracked phrase in the market's store and country whose key is the trimmed seed's, else
// the trimmed seed. Throws what reading the trackings throws.
std::string conceptFor(std::string_view seed, const Market& market, const TrackedApp& app,
                       const QuorvelDatabase& db);

}  // namespace Ideas
}  // namespace quorvel
