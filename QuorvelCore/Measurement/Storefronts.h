#pragma once
// What a run's answers told of each storefront (a store and a country, named by its market key):
// whether a page of it listed results, whether its answers were found changed, and which of its
// phrases answered featured cards alone in the day's earlier runs beside its name page's list.
//
// A store rolls a change out storefront by storefront, so a page of featured cards alone is a
// phrase's real answer only beside a list of its own storefront: a list read in the same run (a
// sample's page or a name check's), or the name page that listed in an earlier run of the day and is
// not searched again, for a phrase whose answer is still what it was then. A page of another
// storefront, or of another store, says nothing either way.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/Tracking.h"

namespace quorvel {

class QuorvelDatabase;
struct SampleBook;
struct SearchPage;

class Storefronts {
  public:
    // Notes one page the run read in the market: a page that lists results makes its storefront listed.
    void note(const Market& market, const SearchPage& page);
    // Notes that the market's answers were recorded as a changed format in this run.
    void noteChanged(const Market& market);
    // Adds what another part of the run noted.
    void add(const Storefronts& other);

    bool listed(const Market& market) const;
    bool changed(const Market& market) const;
    // Whether a page of the store in any of its storefronts listed results in the run.
    bool anyListed(Store store) const;
    // Whether a page of featured cards alone is the answer of `term` in the market, rather than held
    // as a sign of a change: the storefront listed in the run, or its name page listed in an earlier
    // run of the day and every earlier answer of the day to the phrase was featured cards alone too.
    // Never in a storefront whose answers changed.
    bool cardsAnswer(const Market& market, std::string_view term) const;

    // Carries over the day's earlier runs: the phrases of the rows whose every sample of the day in
    // the book answered featured cards alone, in storefronts whose name page listed earlier that day
    // (its results kept for the name watch), read as their answer again. Throws database errors.
    void carryEarlierRuns(const QuorvelDatabase& db, Day day, const std::vector<TrackingRow>& rows,
                          const SampleBook& book);

    bool operator==(const Storefronts&) const = default;

  private:
    std::set<std::string> listed_{};                           // market keys
    std::set<std::string> changed_{};                          // market keys
    std::set<std::pair<std::string, std::string>> carried_{};  // market key, folded phrase text
};

}  // namespace quorvel
