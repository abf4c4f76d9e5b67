/*
 * Turns the rows of an Apple report into traffic sums per day, territory and metric, and maps
 * metrics to and from their stored texts. counts filters the rows, asks metric what each remaining
 * row counts for, and adds its number to a running sum in an ordered map, whose order becomes that
 * of the result. A row that fails a check is skipped without an error, so the other rows still
 * count.
 */
#include "QuorvelCore/Records/DeveloperAccounts/SearchTraffic.h"

#include <charconv>
#include <limits>
#include <map>

#include "QuorvelCore/Base/TextFolding.h"

namespace quorvel {

std::string_view storedValue(SearchTrafficCount::Metric metric) {
    switch (metric) {
        case SearchTrafficCount::Metric::impressions:
            return "impressions";
        case SearchTrafficCount::Metric::pageViews:
            return "page_views";
        case SearchTrafficCount::Metric::firstDownloads:
            return "first_downloads";
    }
    return "impressions";
}

std::optional<SearchTrafficCount::Metric> parseSearchTrafficMetric(std::string_view text) {
    // Searches through storedValue instead of a second table, so the two directions cannot drift
    // apart. A metric left out of allSearchTrafficMetrics would be written but never parsed. The
    // comparison is exact: "Page_Views" gives nothing.
    for (SearchTrafficCount::Metric metric : allSearchTrafficMetrics) {
        if (storedValue(metric) == text)
            return metric;
    }
    return std::nullopt;
}

std::vector<SearchTrafficCount::Metric> metrics(AppleReport report) {
    switch (report) {
        case AppleReport::engagement:
            return {SearchTrafficCount::Metric::impressions, SearchTrafficCount::Metric::pageViews};
        case AppleReport::downloads:
            return {SearchTrafficCount::Metric::firstDownloads};
    }
    return {};
}

namespace SearchTraffic {
namespace {

const std::string* cell(const AppleReportFile::Row& row, std::string_view column) {
    return row.find(column);
}

// An optional "+" or "-" and one or more ASCII digits, nothing else, within the 64-bit range.
std::optional<int64_t> wholeNumber(std::string_view text) {
    size_t digitsFrom = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        digitsFrom = 1;
    // Refuses empty text (0 == 0) and a lone sign (1 == 1). The text.front() below relies on this,
    // as it needs at least one character.
    if (digitsFrom == text.size())
        return std::nullopt;
    // Checking each character first also refuses a second sign: without this, "+-5" would lose its
    // "+" below and be read as -5.
    for (size_t at = digitsFrom; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9')
            return std::nullopt;
    }
    // from_chars takes a "-" but not a "+".
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone do not guarantee a fit: 9223372036854775808, one above the largest value, ends
    // here with a range error and gives nothing.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

// Report counts stay far below the range; a sum that would leave it stays at its bound.
int64_t saturatingSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // Two numbers overflow only when they have the same sign, so the sign of b alone tells which
    // bound was passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

std::optional<SearchTrafficCount::Metric> metric(const AppleReportFile::Row& row, AppleReport report) {
    switch (report) {
        case AppleReport::engagement: {
            const std::string* event = cell(row, "event");
            if (event == nullptr)
                return std::nullopt;
            // Folding the case lets "Page View" and "page view" count alike; the texts compared
            // with must therefore stay in lower case.
            const std::string value = lowercased(*event);
            if (value == "impression")
                return SearchTrafficCount::Metric::impressions;
            if (value == "page view")
                return SearchTrafficCount::Metric::pageViews;
            return std::nullopt;
        }
        case AppleReport::downloads: {
            const std::string* type = cell(row, "download type");
            if (type != nullptr && lowercased(*type) == "first-time download")
                return SearchTrafficCount::Metric::firstDownloads;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::vector<SearchTrafficCount> counts(const std::vector<AppleReportFile::Row>& rows, AppleReport report) {
    // Ordered by Key, which is the order the counts are returned in.
    std::map<Key, int64_t> sums;
    for (const AppleReportFile::Row& row : rows) {
        if (row.empty())
            continue;
        const std::string* source = cell(row, "source type");
        if (source == nullptr || lowercased(*source) != "app store search")
            continue;
        const std::string* date = cell(row, "date");
        const std::optional<Day> day = date == nullptr ? std::nullopt : Day::parse(*date);
        if (!day)
            continue;
        const std::string* countCell = cell(row, "counts");
        const std::optional<int64_t> count = countCell == nullptr ? std::nullopt : wholeNumber(*countCell);
        if (!count)
            continue;
        const std::optional<SearchTrafficCount::Metric> rowMetric = metric(row, report);
        if (!rowMetric)
            continue;
        const std::string* territory = cell(row, "territory");
        // The entry is created, starting at 0, only after all checks have passed, so a skipped row
        // leaves no empty sum behind. Rows of 3 and 4 for the same day, territory and metric give
        // 7. The territory is not folded, so "US" and "us" stay separate sums.
        int64_t& sum = sums[Key{*day, territory == nullptr ? std::string() : *territory, *rowMetric}];
        sum = saturatingSum(sum, *count);
    }

    std::vector<SearchTrafficCount> result;
    result.reserve(sums.size());
    // A sum of 0 is returned like any other, so a row counting 0 still yields an entry.
    for (const auto& [key, sum] : sums)
        result.push_back(SearchTrafficCount{key.day, key.territory, key.metric, sum});
    return result;
}

}  // namespace SearchTraffic

}  // namespace quorvel
