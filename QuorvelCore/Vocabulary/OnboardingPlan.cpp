/*
 * Each figure starts from markets(), which is rebuilt from stores and countries on every call, so
 * a country without a market on a store adds no cost there. The per-store counts feed searches(),
 * and the largest of those totals gives the minutes.
 */
#include "QuorvelCore/Vocabulary/OnboardingPlan.h"

#include <algorithm>
#include <optional>

#include "QuorvelCore/Vocabulary/OnboardingCountries.h"

namespace quorvel {

namespace {

constexpr int64_t samplesPerDay = 3;
// 1.2 seconds a search: a minute holds 50 of them, counted in whole numbers so no rounding of the
// floating-point product can add a minute.
constexpr int64_t searchesPerMinute = 50;

int64_t marketsOn(const std::vector<Market>& markets, Store store) {
    return std::count_if(markets.begin(), markets.end(),
                         [&](const Market& market) { return market.store == store; });
}

}  // namespace

std::vector<Market> OnboardingPlan::markets() const {
    std::vector<Market> found;
    for (Store store : stores) {
        for (const std::string& country : countries) {
            if (std::optional<Market> market = OnboardingCountries::market(country, store))
                found.push_back(std::move(*market));
        }
    }
    return found;
}

int64_t OnboardingPlan::searchesPerDay() const {
    return keywords * static_cast<int64_t>(markets().size()) * samplesPerDay;
}

int64_t OnboardingPlan::searches(Store store) const {
    const int64_t n = marketsOn(markets(), store);
    // With 10 keywords in 2 markets: 2 * 10 * 3 + 2 = 62 requests.
    return n * keywords * samplesPerDay + n;
}

int64_t OnboardingPlan::checksPerDay() const {
    const std::vector<Market> all = markets();
    return static_cast<int64_t>(all.size()) + marketsOn(all, Store::appStore);
}

int64_t OnboardingPlan::minutesPerDay() const {
    int64_t busiest = 0;
    // Goes over allStores, not the plan's own stores: one that is not chosen has no markets and
    // counts 0.
    for (Store store : allStores)
        busiest = std::max(busiest, searches(store));
    // Integer division rounded up: 62 requests give (62 + 49) / 50 = 2 minutes, 50 give 1 and 0
    // give 0.
    return (busiest + searchesPerMinute - 1) / searchesPerMinute;
}

}  // namespace quorvel
