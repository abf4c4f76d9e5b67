#pragma once
// The weekly Apple Ads popularity job: once a week, the popularity of every keyword tracked in the App
// Store and iPad stores, in every country they are tracked in; countries Apple Ads refuses are held
// back for twelve weeks. Its state is two settings: "popularity.week" (the first day of the last week
// stored) and "popularity.refused".
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "QuorvelCore/Records/Common/Day.h"

namespace quorvel {

class QuorvelDatabase;
struct AppleAdsClient;

namespace PopularityJob {

// Refused countries stay held back while the asked week starts before their week plus this many days.
inline constexpr int64_t holdBackDays = 84;

struct Refusals {
    std::optional<Day> week{};  // the Sunday of the week they were last found refused
    std::set<std::string> countries{};

    Refusals() = default;
    // The stored form "yyyy-MM-dd|ae,ar"; any other text reads as nothing refused.
    explicit Refusals(const std::optional<std::string>& text);
    Refusals(std::optional<Day> week, std::set<std::string> countries)
        : week(week), countries(std::move(countries)) {}

    std::string text() const;
    // The countries still held back for a week starting on `start`.
    std::set<std::string> inForce(Day start) const;

    bool operator==(const Refusals&) const = default;
};

// The rows stored (0 when the week is done or nothing is tracked). Failures of the database and of
// the client pass through; nothing is written then, so the next run asks for the same week again.
int64_t run(const QuorvelDatabase& db, const AppleAdsClient& client, Day today);

}  // namespace PopularityJob

}  // namespace quorvel
