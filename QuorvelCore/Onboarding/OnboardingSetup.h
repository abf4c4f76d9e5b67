#pragma once
// The store work of the first-run flow, also used by the apps page: finding an app by name in both
// stores, adding the picked one, reading the user's app storefront by storefront, running the
// searches that find the user's competitors, and turning the chosen keywords into tracking. Keeps no
// state between calls.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/AppStore/AppReference.h"
#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Catalogue/StoreAnswer.h"
#include "QuorvelCore/Catalogue/StorefrontReading.h"
#include "QuorvelCore/Competitors/CompetitorFinder.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class Fetcher;
class QuorvelDatabase;
class SQLiteConnection;
class SearchResult;
class SearchService;

namespace OnboardingSetup {

// Found apps kept per store.
inline constexpr int64_t shownPerStore = 4;

// The text trimmed of white space and line breaks; none when nothing is left.
std::optional<std::string> nonEmpty(std::string_view text);

// Searches the App Store (iPhone) and Google Play for the name at once, in the country's markets;
// Google Play falls back to the United States in English where it has no market (China). Both keys
// or none: an empty or blank name, or a country without an App Store market, asks no store. Blocks
// until both stores answered; never throws but a cancellation.
std::map<Store, StoreAnswer> findApps(std::string_view name, std::string_view country,
                                      const SearchService& search);
// The first shownPerStore named apps of a result page, in the store's order, with the store's
// correction of the term; noAnswer for a failed or offline search (marked offline).
StoreAnswer answer(const SearchResult& result, Store store);

// The stored app, with its id. `as` is the Apple store asked for; an App Store reference without one
// (or with Google Play) takes the store the lookup names, a Google Play reference is always on Google
// Play. Blocks for the fetches. Throws AppAdder::Error (notFound with the reference's id, or
// storeUnavailable), the readers' ParseError and the database's errors, all unchanged; nothing is
// written unless the app was read.
TrackedApp add(const AppReference& reference, std::optional<Store> as, bool isMine,
               const std::optional<std::string>& label, std::string_view country, const QuorvelDatabase& db,
               const Fetcher& fetcher);

// What the country's App Store says of the app (its numeric id), read as an interactive fetch: a
// person waits. Never fails.
StorefrontReading storefront(std::string_view appID, std::string_view country, const Fetcher& fetcher);

// Reads `first` (unless skipped), then every country of OnboardingCountries::scanOrder not in `skip`,
// one at a time: pause() before each read but the first of the call, report() after each. Ends when
// report answers false, after a stop reading, when the task is cancelled (checked before each read of
// the order) or at the end of the order. The order follows `languages`, else the languages `first`
// was found with. The three operations are called from the calling thread only.
void readCountries(std::string_view first, const std::vector<std::string>& languages,
                   const std::set<std::string>& skip,
                   const std::function<StorefrontReading(const std::string& country)>& read,
                   const std::function<void()>& pause,
                   const std::function<bool(const std::string& country, const StorefrontReading&)>& report);

// Runs the searches with one task per store (App Store, iPad, Mac, Google Play), each store's in list
// order, one at a time, handing every answer to `answered`; a store stops when `answered` says false
// or its task is cancelled. `answered` is called from several threads at once. Returns once every
// store has stopped.
void discover(const std::vector<CompetitorSearch>& searches, const SearchService& search,
              const std::function<bool(const CompetitorSearch&, const SearchResult&)>& answered);

// Where the user's app (any of `yours`) stands in one answer; none for a failed or offline search.
std::optional<YourPlace> place(const std::set<std::string>& yours, const SearchResult& result);

// The App Store subtitle of the app, from which its keyword candidates are drawn: none on Google
// Play; else `known` when it is not blank; else, for a stored app, the subtitle of its snapshot of
// today in the country, else of its latest one before; else the country's product page through the
// fetcher (none without one). Blocks for the fetch. Never fails: a failure gives none.
std::optional<std::string> subtitle(const TrackedApp& app, const std::optional<std::string>& known,
                                    std::string_view country, Day today, const QuorvelDatabase& db,
                                    const Fetcher* fetcher);

// The store's autocomplete lists of the prefixes in the market, by prefix: the lists kept for today
// first, else asked of `search` one prefix after another and kept for today. A prefix the store does
// not answer, or that no list is kept for when there is no search service, is left out. Terms that
// look like a store title (AppTitle::separators) are dropped from the answer, not from what is kept.
// Never fails: an unreadable or unwritable table counts as none kept.
std::map<std::string, std::vector<std::string>> suggestions(const std::vector<std::string>& prefixes,
                                                            const Market& market,
                                                            std::shared_ptr<const QuorvelDatabase> db,
                                                            std::shared_ptr<const SearchService> search,
                                                            Day today, Instant now);

// Tracks every app on every keyword (trimmed; blank ones and repeats by OnboardingKeywords::key
// dropped, the first written form kept) in every country with a market on the app's store, from
// today, following a phrase whose local word is in use to that local phrase. Trackings that existed
// before and are not in `replacing` are left alone and not answered; those of `replacing` not made
// again are deleted. Answers the trackings made, in keyword, store, country and app order. One write:
// a database error is thrown unchanged and leaves nothing changed.
std::vector<Tracking> track(const std::vector<std::string>& keywords,
                            const std::vector<std::string>& countries, const std::vector<TrackedApp>& apps,
                            const std::vector<Tracking>& replacing, Day today, const QuorvelDatabase& db);
// The same inside the caller's write, for work that must land with it or not at all.
std::vector<Tracking> track(SQLiteConnection& connection, const std::vector<std::string>& keywords,
                            const std::vector<std::string>& countries, const std::vector<TrackedApp>& apps,
                            const std::vector<Tracking>& replacing, Day today);

}  // namespace OnboardingSetup

}  // namespace quorvel
