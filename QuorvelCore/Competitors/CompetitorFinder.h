#pragma once
// Tallies the apps that show up in the first places of a set of searches, per store, so that the apps
// the user meets most often in their own keywords become their competitors. A plain value: no
// database, network or clock.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Competitors/FoundApp.h"
#include "QuorvelCore/Records/Common/AppFace.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/StoreApp.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Competitors/BestPlace.h"
#include "QuorvelCore/Records/Competitors/Lead.h"
#include "QuorvelCore/Records/Competitors/YourPlace.h"
#include "QuorvelCore/Search/SearchService.h"

namespace quorvel {

// The user's place for one keyword in one store: the best of its searched countries.
struct KeywordPlace {
    std::string keyword{};
    std::optional<YourPlace> place{};      // absent when no search of the keyword was answered
    std::optional<std::string> country{};  // the country of that place
    bool operator==(const KeywordPlace&) const = default;
};

// The user's places in one store, one per keyword of the finder, in its keyword order.
struct Standing {
    std::vector<KeywordPlace> places{};

    // Keywords with a place.
    int64_t searched() const;
    // Keywords ranked 1 to 10.
    int64_t topTen() const;
    // Keywords ranked at all.
    int64_t ranked() const;

    bool operator==(const Standing&) const = default;
};

struct FoundCompetitor {
    FoundApp app{};
    std::vector<std::string> keywords{};   // in the finder's keyword order
    std::vector<std::string> ahead{};      // the keywords where it stood ahead of the user's app
    int64_t searches = 0;                  // searches in which it showed in the first places
    BestPlace best{};                      // the first search that gave it wins a tie
    std::vector<std::string> countries{};  // most searches first
    std::optional<Lead> lead{};            // the search in which it leads the user's app by most

    std::string id() const { return app.id(); }

    bool operator==(const FoundCompetitor&) const = default;
};

// A found competitor as a list of them shows it: its keywords and those ahead counted, not listed,
// since making the lists is most of the cost of ranking hundreds of apps.
struct FoundCount {
    FoundApp app{};
    int64_t keywords = 0;  // FoundCompetitor::keywords.size()
    int64_t ahead = 0;     // FoundCompetitor::ahead.size()
    BestPlace best{};

    bool operator==(const FoundCount&) const = default;
};

// One search: a keyword in a market.
struct CompetitorSearch {
    std::string keyword{};
    Market market{};

    // The store's stored value, the country and the keyword joined by colons, nothing escaped:
    // "ios:us:notes".
    std::string key() const;

    bool operator==(const CompetitorSearch&) const = default;
};

class QuorvelDatabase;
struct LookupReading;
struct MeasuredCompetitors;

class CompetitorFinder {
  public:
    // How many entries of each result page are tallied.
    static constexpr int64_t top = 10;
    // How many competitors preselected() offers.
    static constexpr int64_t preselectedCount = 3;
    // How many best competitors the measured-competitors reading offers.
    static constexpr int64_t cap = 5;
    // How many countries searchedCountries() keeps.
    static constexpr int64_t countriesSearched = 3;

    // The first countriesSearched of the countries, all of them when there are fewer: the first-run
    // discovery searches only these, since every further country multiplies its searches.
    static std::vector<std::string> searchedCountries(const std::vector<std::string>& countries);

    // The discovery searches: store by store in the given order, within a store each country that has
    // a market there, within a country each keyword; nothing removed or changed.
    static std::vector<CompetitorSearch> searches(const std::vector<std::string>& keywords,
                                                  const std::vector<std::string>& countries,
                                                  const std::vector<Store>& stores);

    // Keywords keep their first occurrence (exact comparison); the user's apps count per store.
    CompetitorFinder(const std::vector<std::string>& keywords, const std::vector<TrackedApp>& yours);

    // One answer of `search`. A failure or offline only counts as unanswered; a page with a spelling
    // correction records the correction and tallies nothing.
    void add(const SearchResult& result, const CompetitorSearch& search);
    // The same as add() of a page whose results are `entries` (ids and names alike, no faces) with
    // the correction, if any, searched for `keyword` in `market`; without making the page.
    void addEntries(const std::vector<SearchEntry>& entries, const std::optional<std::string>& correction,
                    const std::string& keyword, const Market& market);
    // Fills empty names and faces of apps already tallied in the store.
    void describe(const std::map<std::string, StoreApp>& apps, Store store);
    // The same from store lookups; a reading without a name is ignored whole.
    void name(const std::map<std::string, LookupReading>& readings, Store store);

    // Every tallied app of the store, in comesUpMore order.
    std::vector<FoundCompetitor> all(Store store) const;
    // Those of all() with a name.
    std::vector<FoundCompetitor> ranked(Store store) const;
    // ranked() counted: the same apps in the same order.
    std::vector<FoundCount> rankedCounts(Store store) const;
    // Those of ranked() seen on at least 2 keywords (1 when the finder has fewer than 2).
    std::vector<FoundCompetitor> close(Store store) const;
    // The first `limit` of close().
    std::vector<FoundCompetitor> best(Store store, int64_t limit) const;
    // The first preselectedCount of close().
    std::vector<FoundCompetitor> preselected(Store store) const;
    // ranked() reordered, stably, by how many keywords each stood ahead of the user's app on, most first.
    std::vector<FoundCompetitor> aheadOfYou(Store store) const;
    // The first `limit` of aheadOfYou() that stood ahead on at least 2 keywords (1 when the finder has
    // fewer than 2).
    std::vector<FoundCompetitor> aheadPicks(Store store, int64_t limit) const;
    // The store ids of the apps among the first `within` of all() that have no name yet, in that
    // order: the ones to look up and hand to name().
    std::vector<std::string> unnamed(Store store, int64_t within) const;
    // The user's best place per keyword over its countries: any rank beats an absence, an absence
    // beats a correction; a smaller rank or a longer list without the app is better; on a tie the
    // country first in OnboardingCountries::all() (others after them) keeps it.
    Standing standing(Store store) const;
    // How many keywords had a result page in the store (a corrected page counts).
    int64_t searchedKeywords(Store store) const;

    const std::vector<std::string>& keywords() const { return keywords_; }
    int64_t answered() const { return answered_; }
    int64_t unanswered() const { return unanswered_; }

    // The competitors met in the result pages the daily measurement stored for the app's phrases
    // (today's, else yesterday's), without a new search; defined with MeasuredCompetitors. Throws the
    // database's error.
    static MeasuredCompetitors measured(const QuorvelDatabase& db, const TrackedApp& app, Day today);

    // More keywords, more ahead, more searches, better best rank, then name and store id.
    static bool comesUpMore(const FoundCompetitor& first, const FoundCompetitor& second);

  private:
    struct Tally {
        std::string name{};
        std::optional<std::string> subtitle{};
        AppFace face{};
        // Places in keywords_, sorted and distinct: kept in the finder's order, and a keyword is hashed
        // once per page, not once per app that stood on it each time the found apps are made. A sorted
        // vector rather than a set: tens of thousands of places go in, a node each.
        std::vector<size_t> keywords{};
        std::vector<size_t> ahead{};
        int64_t searches = 0;
        std::optional<BestPlace> best{};
        // Searches by country, as (place in countries_, count) in the order first met: a place is
        // counted tens of thousands of times a read, and an app stands in a few countries.
        std::vector<std::pair<size_t, int64_t>> countries{};
        std::optional<Lead> lead{};
        bool operator==(const Tally&) const = default;
    };

    // One answered page, `count` results long, whatever it was read from: `idAt(i)` is the store id
    // of result i, `leading` the leading results with their names, `faces` what the page shows of each
    // app (none when null).
    template <typename IdAt>
    void tally(size_t count, const IdAt& idAt, const std::vector<SearchEntry>& leading, const FaceMap* faces,
               const std::optional<std::string>& correction, const std::string& keyword,
               const Market& market);

    // Keywords an app must show on (or stand ahead on) to count as close.
    size_t needed() const { return keywords_.size() >= 2 ? 2 : 1; }
    // The store's tallied apps, each as its id and tally, in comesUpMore order.
    std::vector<std::pair<const std::string*, const Tally*>> order(Store store) const;

    std::vector<std::string> keywords_;
    std::unordered_map<std::string, size_t> keywordPlaces_;  // each keyword's place in keywords_
    std::vector<std::string> countries_;                     // the searches' countries, in the order met
    std::unordered_map<std::string, size_t> countryPlaces_;  // each country's place in countries_
    std::map<Store, std::set<std::string>> yours_;
    // By store id, hashed: a page's every place looks its app up, tens of thousands of times a read.
    std::map<Store, std::unordered_map<std::string, Tally>> tallies_;
    // The user's place in each country searched, by place in keywords_ (none for a keyword not
    // searched): only the finder's own keywords are counted as searched or stood on.
    std::map<Store, std::vector<std::map<std::string, YourPlace>>> places_;
    int64_t answered_ = 0;
    int64_t unanswered_ = 0;

  public:
    bool operator==(const CompetitorFinder&) const = default;
};

}  // namespace quorvel

template <>
struct std::hash<quorvel::CompetitorSearch> {
    size_t operator()(const quorvel::CompetitorSearch& search) const noexcept {
        return quorvel::hashFields(search.keyword, search.market);
    }
};
