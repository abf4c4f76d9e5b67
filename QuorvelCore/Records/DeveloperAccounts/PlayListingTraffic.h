#pragma once
// Google Play store-listing traffic of the user's own apps, as the monthly store-performance reports
// give it: per app, day, traffic source and search term, the listing's visitors and acquisitions.
// These are the records of table play_listing_traffic; its queries are the "Play listing traffic"
// methods of QuorvelDatabase.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

// One row to store. No term (absent) is stored as the empty text, so a row with the term "" would
// land on the same stored row; the report reader never gives such a term.
struct PlayListingRow {
    Day day{};
    std::string trafficSource{};              // as the report writes it; empty without the column
    std::optional<std::string> searchTerm{};  // as the report writes it, case kept
    int64_t visitors = 0;
    int64_t acquisitions = 0;

    bool operator==(const PlayListingRow&) const = default;
};

// One day of an app over all its traffic sources and search terms.
struct PlayListingTotal {
    Day day{};
    int64_t visitors = 0;
    int64_t acquisitions = 0;

    bool operator==(const PlayListingTotal&) const = default;
};

// One named search term of an app over all its days and traffic sources; `term` is never empty.
struct PlaySearchTerm {
    std::string term{};
    int64_t visitors = 0;
    int64_t acquisitions = 0;

    bool operator==(const PlaySearchTerm&) const = default;
};

// For test failure messages.
std::ostream& operator<<(std::ostream& out, const PlayListingRow& row);
std::ostream& operator<<(std::ostream& out, const PlayListingTotal& total);
std::ostream& operator<<(std::ostream& out, const PlaySearchTerm& term);

}  // namespace quorvel
