#pragma once
// The 90-day record behind the overview's daily top-10 chart: per day and country how many tracked
// keywords stood in the top 10 and top 3, with the listing changes (the app's and its competitors')
// the chart flags.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "QuorvelCore/ReadModels/OverviewModel.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Common/Tracking.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

class QuorvelDatabase;

namespace ReadModels {
struct SharedReads;
}

struct DayTally {
    int64_t top10 = 0;
    int64_t top3 = 0;
    int64_t ranked = 0;
    int64_t rankSum = 0;
    int64_t results = 0;  // final observations counted, whatever their status
    int64_t read = 0;     // measured, not ranked, corrected or suspect

    bool operator==(const DayTally&) const = default;
};

struct DayPoint {
    Day day{};
    std::optional<int64_t> top10{};
    std::optional<int64_t> top3{};
    bool gap = false;  // no reading on a day that counts as missed

    bool operator==(const DayPoint&) const = default;
};

struct ChartEvent {
    struct Yours {
        bool operator==(const Yours&) const = default;
    };
    using Who = std::variant<TrackedApp, Yours>;  // a competitor, or the app itself

    Day day{};
    Who who{Yours{}};
    std::vector<ListingField> fields{};    // in declaration order
    std::vector<std::string> countries{};  // in the country order

    bool isYours() const { return std::holds_alternative<Yours>(who); }
    std::string id() const;
    std::string label() const;

    bool operator==(const ChartEvent&) const = default;
};

// The note under the average-position figure.
struct AverageNote {
    enum class Kind { change, weekFrom, notMeasured, noneRanked, noWeekBefore };
    Kind kind = Kind::notMeasured;
    int64_t places = 0;  // change
    Day from{};          // weekFrom

    static AverageNote of(const KeyFigure& figure, const std::optional<Day>& firstDay, Day today);
    std::string text() const;

    bool operator==(const AverageNote&) const = default;
};

struct TopTenDays {
    static constexpr int64_t span = 90;

    int64_t appID = 0;
    Day today{};
    std::map<Day, std::map<std::string, DayTally>> tallies{};
    std::optional<Day> firstMeasured{};
    bool measuredBefore = false;
    std::vector<ChartEvent> changes{};

    // Throws StorageError::corrupt("app without id") before any read, else the database's error.
    static TopTenDays read(const QuorvelDatabase& db, const TrackedApp& app, Day today);
    // The same with the app's competitor set already read (AppCompetitors::of), for readers that
    // share it.
    static TopTenDays read(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                           const std::set<int64_t>& competitors);
    // The same over the reads the overview page shares, for its app and day: the days of the shared
    // history are taken from it.
    static TopTenDays read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared);
    using Tallies = std::map<Day, std::map<std::string, DayTally>>;
    // The first and last day of the span before the shared history (the last before the first when
    // there are none). Their tallies need only the app's trackings (QuorvelDatabase::trackings of the
    // app), so they can be read beside the history.
    static std::pair<Day, Day> daysBefore(Day today);
    // The tallies of those days from `from` through `to`; parts read apart and merged in day order
    // give the tallies of all of them and fail as their one read fails. Throws as read.
    static Tallies talliesBefore(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                                 const std::vector<TrackingRow>& trackings, Day from, Day to);
    // read(db, shared) with those tallies already read for the same app, day and trackings.
    static TopTenDays read(const QuorvelDatabase& db, const ReadModels::SharedReads& shared, Tallies before);
    // The app's own changes of the experiment fields and its competitors' name and subtitle changes
    // from `from` through `to`, newest day first; none for an app without id.
    static std::vector<ChartEvent> changesOf(const QuorvelDatabase& db, const TrackedApp& app,
                                             const std::set<int64_t>& competitors, Day from, Day to);

    // One point per day of the last `days` days, for one country or all together.
    std::vector<DayPoint> points(int64_t days, const std::optional<std::string>& country) const;
    std::vector<ChartEvent> events(int64_t days, const std::optional<std::string>& country) const;
    KeyFigure averagePosition(const OverviewModel& overview, const std::optional<std::string>& country) const;

    bool operator==(const TopTenDays&) const = default;

  private:
    static TopTenDays readOver(const QuorvelDatabase& db, const TrackedApp& app, Day today,
                               const std::vector<TrackingRow>& trackings,
                               const std::set<int64_t>& competitors, const ReadModels::SharedReads* shared,
                               Tallies* before);
};

}  // namespace quorvel
