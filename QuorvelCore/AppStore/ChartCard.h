#pragma once
// The category charts card of an own app's overview: where the app stood in the top charts of its
// App Store category, per country, over the last 28 days, computed from the stored chart ranks. A
// pure read: it writes nothing and keeps nothing between calls.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/AppStore/AppStoreCharts.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/Store.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/SeriesPoint.h"

namespace quorvel {

class QuorvelDatabase;

// One chart of one country as last read.
struct ChartLine {
    std::string country{};  // as stored with the chart ranks
    ChartKind chart = ChartKind::topFree;
    int64_t genre = 0;
    std::optional<std::string> genreName{};
    std::optional<int64_t> rank{};  // on `day`; absent when the app was not among the entries
    int64_t listed = 0;             // how many entries the chart held on `day`
    Day day{};                      // the latest day read, at most 27 days before the card's day
    // The rank 7 days before `day` minus the rank on `day` (positive: moved up); absent when either
    // rank is.
    std::optional<int64_t> change{};
    std::vector<SeriesPoint> trace{};  // 28 points, from 27 days before `day` through `day`

    // The country, "|" and the chart's stored value: "fr|grossing".
    std::string id() const;

    bool operator==(const ChartLine&) const = default;
};

// The charts of one country.
struct CountryCharts {
    std::string country{};
    std::optional<ChartLine> main{};  // the free or the paid line, whichever was read last
    std::optional<ChartLine> grossing{};

    const std::string& id() const { return country; }

    bool operator==(const CountryCharts&) const = default;
};

struct CategoryChartsCard {
    enum class State {
        read,        // lines were found
        waiting,     // an App Store app without a chart reading in the last 28 days
        googlePlay,  // a store without category charts: Mac or Google Play
    };

    int64_t appID = 0;
    State state = State::waiting;
    std::optional<int64_t> genre{};  // of the most recently read line; only when read
    std::optional<std::string> genreName{};
    std::vector<CountryCharts> countries{};  // best main rank first; empty unless read
    std::optional<ChartLine> best{};         // the line the page puts forward
    // The app's store when googlePlay (mac or googlePlay); appStore otherwise, also for an iPad app.
    Store store = Store::appStore;

    bool operator==(const CategoryChartsCard&) const = default;
};

namespace CategoryCharts {

// The span of the card, in days.
inline constexpr int64_t days = 28;

// The card of one of the user's own apps on `today`; nothing for a competitor's app or an app without
// an id. Mac and Google Play apps get the googlePlay card without a database read. Throws the errors
// of the read (StorageError for a stored day or chart that does not read).
std::optional<CategoryChartsCard> card(const QuorvelDatabase& db, const TrackedApp& app, Day today);

}  // namespace CategoryCharts

}  // namespace quorvel
