#pragma once
// What the web archive's captures of an app's store page say: the listing field changes between
// successive stored captures (ArchivedChange), and how far the import has read the app's captures
// (ArchiveProgress). Capture time stamps are the archive's own texts, "yyyyMMddHHmmss".
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "QuorvelCore/Records/Common/Day.h"
#include "QuorvelCore/Records/Listings/ListingField.h"

namespace quorvel {

struct ArchivedChange {
    std::string capturedAt{};  // the capture where the new value was first seen
    ListingField field = ListingField::name;
    std::optional<std::string> old{};  // absent when the field had no earlier value
    std::string newValue{};            // the value seen in this capture

    // The day of capturedAt; nothing when it does not read (dayOfStamp).
    std::optional<Day> day() const { return dayOfStamp(capturedAt); }
    // The day of an archive time stamp: its first 4, next 2 and next 2 characters joined by "-" (fewer
    // when the stamp is shorter) and read strictly (Day::parse). "20190305..." gives 2019-03-05;
    // "20190230...", "2019" and "" give nothing.
    static std::optional<Day> dayOfStamp(std::string_view capturedAt);

    bool operator==(const ArchivedChange&) const = default;
};

struct ArchiveProgress {
    int64_t examined = 0;            // captures of the app already examined
    std::optional<int64_t> total{};  // captures the archive listed; absent until it was counted

    // Captures still to examine: total (0 when absent) minus examined, never below 0.
    int64_t left() const;

    bool operator==(const ArchiveProgress&) const = default;
};

// For test failure messages.
std::ostream& operator<<(std::ostream& out, const ArchivedChange& change);
std::ostream& operator<<(std::ostream& out, const ArchiveProgress& progress);

}  // namespace quorvel
