#pragma once
// Everything the store history page shows of one followed app, read from the database as one value:
// the store traffic of the user's own app day by day and month by month with the state of its import
// (App Store search traffic, Google Play listing traffic with its search terms), and the summary of
// the app's store page as the web archive kept it. Reading only; a reload of the same data gives an
// equal model.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/DeveloperAccounts/PlayListingTraffic.h"
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"
#include "QuorvelCore/Records/Listings/ArchivedChange.h"
#include "QuorvelCore/Records/Listings/HistoryStatus.h"

namespace quorvel {

class QuorvelDatabase;

// One calendar month of App Store search traffic, summed over its stored days.
struct SearchTrafficMonth {
    std::string month{};  // "yyyy-MM"
    int64_t impressions = 0;
    int64_t pageViews = 0;
    int64_t firstDownloads = 0;

    bool operator==(const SearchTrafficMonth&) const = default;
};

// One calendar month of Google Play listing traffic, summed over its stored days.
struct PlayListingMonth {
    std::string month{};  // "yyyy-MM"
    int64_t visitors = 0;
    int64_t acquisitions = 0;

    bool operator==(const PlayListingMonth&) const = default;
};

// The store traffic of one of the user's own apps, as its store reports it. Days and months come
// earliest first; Google Play terms most visitors first, then by term.
class StoreTraffic {
  public:
    struct AppStore {
        std::optional<HistoryStatus> state{};  // the recorded state of the search traffic import
        std::vector<SearchTrafficMonth> months{};
        std::vector<SearchTrafficTotal> days{};
        bool operator==(const AppStore&) const = default;
    };
    struct GooglePlay {
        std::optional<HistoryStatus> state{};  // the recorded state of the listing traffic import
        std::vector<PlayListingMonth> months{};
        std::vector<PlayListingTotal> days{};
        std::vector<PlaySearchTerm> terms{};
        bool operator==(const GooglePlay&) const = default;
    };

    using Case = std::variant<AppStore, GooglePlay>;

    // A placeholder for containers: App Store traffic with nothing in it.
    StoreTraffic() : case_(AppStore{}) {}

    static StoreTraffic appStore(std::optional<HistoryStatus> state, std::vector<SearchTrafficMonth> months,
                                 std::vector<SearchTrafficTotal> days) {
        return StoreTraffic(AppStore{std::move(state), std::move(months), std::move(days)});
    }
    static StoreTraffic googlePlay(std::optional<HistoryStatus> state, std::vector<PlayListingMonth> months,
                                   std::vector<PlayListingTotal> days, std::vector<PlaySearchTerm> terms) {
        return StoreTraffic(
            GooglePlay{std::move(state), std::move(months), std::move(days), std::move(terms)});
    }

    const Case& value() const { return case_; }
    // The case's values when the traffic is of case C, else null.
    template <typename C>
    const C* get() const {
        return std::get_if<C>(&case_);
    }

    bool operator==(const StoreTraffic&) const = default;

  private:
    explicit StoreTraffic(Case value) : case_(std::move(value)) {}
    Case case_;
};

// What the web archive gave of the app's store page. The default value is the empty summary.
struct ArchiveSummary {
    std::optional<HistoryStatus> state{};   // the recorded state of the archive import
    int64_t captures = 0;                   // stored captures
    std::optional<Day> first{};             // day of the earliest stored capture
    std::optional<Day> last{};              // day of the latest stored capture
    std::vector<ArchivedChange> changes{};  // in capture order
    int64_t examined = 0;                   // captures the import has examined so far
    std::optional<int64_t> total{};         // captures the archive lists, once counted

    // Captures still to examine: total (0 when absent) minus examined, never below 0.
    int64_t left() const { return ArchiveProgress{examined, total}.left(); }

    bool operator==(const ArchiveSummary&) const = default;
};

struct StoreHistoryModel {
    TrackedApp app{};                       // the app asked for
    std::optional<StoreTraffic> traffic{};  // none for a competitor and for an app without an id
    ArchiveSummary archive{};

    bool operator==(const StoreHistoryModel&) const = default;
};

namespace StoreHistory {

// The model of `app`. The data read is that of the entry holding the app's store data (appleHolder:
// the iPad and Mac entries of an iPhone app show the App Store entry's), so an app whose holder has
// no id, like an app without one, gets no traffic and the empty summary without a read. Traffic only
// for the user's own apps: App Store search traffic on the Apple stores, listing traffic and terms on
// Google Play. Throws the first database error; several separate reads, not one snapshot.
StoreHistoryModel model(const QuorvelDatabase& db, const TrackedApp& app);

// Daily totals in ascending day order summed per "yyyy-MM" month, earliest first; a month without a
// stored day has no entry. Sums stop at the 64-bit limits rather than wrap.
std::vector<SearchTrafficMonth> months(const std::vector<SearchTrafficTotal>& days);
std::vector<PlayListingMonth> months(const std::vector<PlayListingTotal>& days);

}  // namespace StoreHistory

}  // namespace quorvel
