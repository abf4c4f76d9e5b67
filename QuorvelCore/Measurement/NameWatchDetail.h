#pragma once
// What the page about one intruder of the name watch shows: per market the latest result list of
// the name search, when it ran, since when the other app is there and both apps' standing over the
// shown days; and the alert about it, whether it is followed, and its name. Gathered by reading only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuorvelCore/Base/Time.h"
#include "QuorvelCore/Measurement/NameWatch.h"
#include "QuorvelCore/Records/Alerts/Alert.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Common/TrackedApp.h"
#include "QuorvelCore/Records/Measurement/NameResult.h"

namespace quorvel {

struct NameWatchDetail {
    // Where an app stood on one day.
    struct Standing {
        enum class Kind { rank, notInTop, notSearched };
        Kind kind = Kind::notSearched;
        int64_t rank = 0;  // the position, for Kind::rank only

        static Standing at(int64_t position) { return Standing{Kind::rank, position}; }
        static Standing notInTop() { return Standing{Kind::notInTop, 0}; }
        static Standing notSearched() { return Standing{Kind::notSearched, 0}; }

        bool operator==(const Standing&) const = default;
    };

    struct Point {
        Day day{};
        Standing yours{};
        Standing theirs{};

        bool operator==(const Point&) const = default;
    };

    // One line of a result list.
    struct Result {
        int64_t rank = 0;
        std::string storeID{};
        std::string name{};
        std::optional<int64_t> ratingCount{};
        bool isYou = false;
        bool isNewcomer = false;

        const std::string& id() const { return storeID; }
        bool operator==(const Result&) const = default;
    };

    // One market.
    struct Country {
        std::string market{};
        std::string country{};
        std::string term{};  // the searched text shown for this market
        Day searchedOn{};    // the day of the latest stored search of that term
        std::optional<Instant> searchedAt{};
        std::vector<Result> results{};
        std::optional<Day>
            newSince{};             // start of the other app's current stay in the top, within the shown days
        std::vector<Point> days{};  // one per shown day, oldest first

        std::string id() const { return market + "|" + term; }
        bool operator==(const Country&) const = default;
    };

    TrackedApp app{};
    std::string storeID{};
    std::optional<std::string> name{};
    Day today{};
    std::optional<Alert> alert{};
    bool followed = false;
    std::vector<Country> countries{};

    // The earliest newSince of the countries, else the alert's day.
    std::optional<Day> since() const;
    // The codes of the countries with a newSince, in display order.
    std::vector<std::string> newCountries() const;
    // The searched text when every country shows the same one; nothing without countries.
    std::optional<std::string> term() const;

    bool operator==(const NameWatchDetail&) const = default;
};

namespace NameWatch {

// The detail about the other app `storeID` on the name searches of `app`; nothing when the app has
// no id. Reads only; throws the first database error.
std::optional<NameWatchDetail> detail(const QuorvelDatabase& db, const TrackedApp& app,
                                      const std::string& storeID, Day today);
// The rows of the latest day among them, by rank (equal ranks keep their order).
std::vector<NameResult> latest(const std::vector<NameResult>& rows);
// The store id's first row ranks within shownTop, or ahead of the first row of the user's app.
bool showing(const std::string& storeID, const std::vector<NameResult>& rows);
// One point per day from `from` through `to`.
std::vector<NameWatchDetail::Point> points(const std::vector<NameResult>& rows, const std::string& newcomer,
                                           Day from, Day to);

}  // namespace NameWatch

}  // namespace quorvel
