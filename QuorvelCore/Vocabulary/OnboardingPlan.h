#pragma once
// What a first-run choice of keywords, countries and stores costs every day: searches, self-checks
// and minutes of the daily run. Pure: recomputed from the three fields on every read.
#include <cstdint>
#include <string>
#include <vector>

#include "QuorvelCore/Records/Common/Market.h"
#include "QuorvelCore/Records/Common/Store.h"

namespace quorvel {

struct OnboardingPlan {
    int64_t keywords = 0;                // keywords to measure
    std::vector<std::string> countries;  // chosen country codes, in the user's order
    std::vector<Store> stores;           // the stores of the app being set up, in order

    // Every store (outer) and country (inner) that has a market on that store, repeats kept.
    std::vector<Market> markets() const;
    // Three samples of every keyword in every market.
    int64_t searchesPerDay() const;
    // The searches of one store, plus one request per market of it (its listing).
    int64_t searches(Store store) const;
    // One self-check per market, and a second one on each iPhone App Store market.
    int64_t checksPerDay() const;
    // The busiest store's searches at 1.2 seconds each, rounded up to whole minutes: the stores are
    // measured side by side.
    int64_t minutesPerDay() const;

    bool operator==(const OnboardingPlan&) const = default;
};

}  // namespace quorvel
