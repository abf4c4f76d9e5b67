/*
 * Turns counts and states the caller already holds into an ordered list of set-up steps, then
 * tells whether the whole list is done; it queries no database.
 */
#include "QuorvelCore/ReadModels/SetupChecklist.h"

#include <algorithm>

namespace quorvel::SetupChecklist {

std::vector<Step> steps(Store store, int64_t keywords, int64_t competitors, StoreFigures figures,
                        bool popularityKnown, const std::optional<Day>& firstDay, const Day& today) {
    std::vector<Step> list;
    list.push_back(Step{Kind::keywords, keywords >= enoughKeywords, std::nullopt, std::nullopt});
    list.push_back(Step{Kind::competitors, competitors >= 1, std::nullopt, std::nullopt});
    list.push_back(Step{Kind::storeConnection, connected(figures), std::nullopt, figures});
    if (hasAppleAdsPopularity(store))
        list.push_back(Step{Kind::appleAds, popularityKnown, std::nullopt, std::nullopt});
    // Stays empty without a first day, which keeps the step open. A first day of the 1st gives the
    // 8th: still open on the 7th, done from the 8th on.
    std::optional<Day> from;
    if (firstDay)
        from = firstDay->adding(7, Calendar::current());
    list.push_back(Step{Kind::firstWeek, from && today >= *from, from, std::nullopt});
    return list;
}

bool isComplete(const std::vector<Step>& steps) {
    return std::all_of(steps.begin(), steps.end(), [](const Step& step) { return step.done; });
}

}  // namespace quorvel::SetupChecklist
