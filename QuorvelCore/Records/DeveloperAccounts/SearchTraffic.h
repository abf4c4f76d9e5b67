#pragma once
// Daily App Store search traffic of the user's own apps: what the analytics reports' rows count
// (search impressions, product page views from search, first-time downloads from search), summed per
// day, storefront territory and metric. The database keeps them in table search_traffic
// (QuorvelDatabase::saveSearchTraffic, searchTraffic), where a later processing of a report
// replaces an earlier one and never the reverse.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuorvelCore/Base/HashCombine.h"
#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/DeveloperAccounts/AppleReport.h"

namespace quorvel {

// One stored number.
struct SearchTrafficCount {
    // Declaration order is the order of allSearchTrafficMetrics and of sorted counts.
    enum class Metric { impressions, pageViews, firstDownloads };

    Day day{};
    std::string territory{};  // the report's territory cell as written; empty without the column
    Metric metric = Metric::impressions;
    int64_t value = 0;  // the sum of the report's counts

    bool operator==(const SearchTrafficCount&) const = default;
};

inline constexpr std::array<SearchTrafficCount::Metric, 3> allSearchTrafficMetrics = {
    SearchTrafficCount::Metric::impressions, SearchTrafficCount::Metric::pageViews,
    SearchTrafficCount::Metric::firstDownloads};

// The text of column metric: "impressions", "page_views", "first_downloads".
std::string_view storedValue(SearchTrafficCount::Metric metric);
// Exactly one of the three texts; nothing for any other.
std::optional<SearchTrafficCount::Metric> parseSearchTrafficMetric(std::string_view text);

// The metrics a report owns, in metric order: engagement impressions and page views, downloads
// first downloads. A save of a report replaces only these, so the two never overwrite each other.
std::vector<SearchTrafficCount::Metric> metrics(AppleReport report);

// The traffic of one day over all territories; 0 for a metric nothing is stored for.
struct SearchTrafficTotal {
    Day day{};
    int64_t impressions = 0;
    int64_t pageViews = 0;
    int64_t firstDownloads = 0;

    bool operator==(const SearchTrafficTotal&) const = default;
};

namespace SearchTraffic {

// The grouping key of counts; ordered as counts are returned (day, territory in byte order, metric).
struct Key {
    Day day{};
    std::string territory{};
    SearchTrafficCount::Metric metric = SearchTrafficCount::Metric::impressions;

    auto operator<=>(const Key&) const = default;
    bool operator==(const Key&) const = default;
};

// What the row counts for in that report: engagement by its "event" cell ("impression", "page
// view"), downloads by its "download type" cell ("first-time download"), compared lower-cased.
// Nothing for any other value or without the cell.
std::optional<SearchTrafficCount::Metric> metric(const AppleReportFile::Row& row, AppleReport report);

// The App Store search traffic of one report instance's rows, summed per day, territory and metric,
// sorted by day, territory and metric. A row counts only with source type "app store search" (any
// case), a "date" that reads as a Day, a "counts" cell that is an optional sign and ASCII digits in
// the 64-bit range, and a metric; the territory is its cell, or empty without one. Never fails.
std::vector<SearchTrafficCount> counts(const std::vector<AppleReportFile::Row>& rows, AppleReport report);

}  // namespace SearchTraffic

}  // namespace quorvel

template <>
struct std::hash<quorvel::SearchTraffic::Key> {
    size_t operator()(const quorvel::SearchTraffic::Key& key) const noexcept {
        return quorvel::hashFields(key.day, key.territory, static_cast<int>(key.metric));
    }
};
