#pragma once
// The daily self-checks of one market, made before any tracked keyword is sampled, so a day whose
// readers no longer read the store is marked rather than trusted:
// - a name check per own app ("name:" + storeID): searching the app's own name must put it in the
//   first three places;
// - the cross-check ("crosscheck", iPhone App Store only): the native search and the public web
//   search page must list the same apps in about the same order for one tracked term.
// The checks only ask the search service; the caller stores the results and raises the alerts.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Search/SearchPage.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel {

// One name search that gave a readable page.
struct NamePage {
    std::string term{};   // the name searched
    int64_t attempt = 0;  // the 0-based place of that name in the app's list of names
    SearchPage page{};

    bool operator==(const NamePage&) const = default;
};

// One check's verdict.
struct CanaryResult {
    Market market{};
    std::string kind{};             // "name:<storeID>" or "crosscheck"
    std::optional<bool> passed{};   // absent when nothing could be decided
    std::string detail{};           // the check's notes joined with " · "; empty when there are none
    std::vector<NamePage> names{};  // readable pages of a name check, in search order
    // A failed check whose native answers all listed no result (nothing, or featured cards alone):
    // the terms of those answers. Such a failure may be the store's changed answer rather than the
    // market's, which the samples tell.
    std::vector<std::string> emptied{};

    bool operator==(const CanaryResult&) const = default;
};

namespace Canaries {

inline constexpr std::string_view crossCheckKind = "crosscheck";
// Not a check of its own: a sample's answer that listed no result (nothing, or featured cards
// alone) for a phrase that listed a longer answer before, kind "emptyList:" followed by the phrase's
// text, its detail that text. It holds that phrase alone, and of it only the apps the answer did not
// show. (A kind of "emptyList" alone, as older days have it, names its phrase only in its detail.)
inline constexpr std::string_view emptyListKind = "emptyList";
inline constexpr std::string_view nameKindPrefix = "name:";

// "name:" followed by the app's store id.
std::string nameKind(const TrackedApp& app);
// The kind of an emptied answer of the phrase `term`.
std::string emptyListKindOf(std::string_view term);
// Whether `kind` is that of an emptied answer.
bool isEmptyList(std::string_view kind);

// The answer for one market.
struct Outcome {
    std::vector<CanaryResult> results{};  // name results in the order of `own`, then the cross-check
    int64_t searches = 0;                 // store searches made; web top lists not counted
    bool offline = false;                 // the network was found absent and the check stopped there
    int64_t webAnswered = 0;              // web top lists the cross-check received
    int64_t webUnanswered = 0;            // 1 when the cross-check ended for want of a web top list

    bool operator==(const Outcome&) const = default;
};

// An own app with the names to search it by, in order.
using OwnApps = std::vector<std::pair<TrackedApp, std::vector<std::string>>>;

// Runs the market's checks one request after another: each own app's names in order, then the
// cross-check when the market is the iPhone App Store and a term is given. Kinds in `skip` are not
// checked. Failed searches and missing web lists become notes, never errors; the absent network ends
// the check at once with the results made so far. Throws only CancellationError, between requests,
// when the calling task is cancelled.
Outcome check(const Market& market, const OwnApps& own, const std::optional<std::string>& crossCheckTerm,
              const std::set<std::string>& skip, const SearchService& search);

// The names to search an app by: the name the store shows in the market's country (when known), the
// app's name, and its short name (TrackedApp::displayName), exact repeats dropped.
std::vector<std::string> names(const std::optional<std::string>& localized, const TrackedApp& app);

}  // namespace Canaries

}  // namespace quorvel
