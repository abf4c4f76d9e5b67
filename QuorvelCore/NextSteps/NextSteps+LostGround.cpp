// The lost-ground rule: a keyword whose weekly median worsened by five places or more from a top-50
// week, with the apps that moved past the app, and the listing edit that can still help.
#include <algorithm>
#include <cmath>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/NextSteps/StepBuilder.h"
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

namespace quorvel::NextSteps {

// Compares the app's ranks in the current week with the week before, keyword by keyword, and turns
// a large enough drop into a step. lostGround applies the tests, asks movers which apps went past,
// and looks for a listing placement; it then gives the builder an id, a lambda that makes the step
// and one that adds a market to it. movers takes tracked competitors first, then newcomers in the
// stored top ten, and returns at most three.
std::vector<Mover> movers(const NextStepsContext& context, int64_t phraseID, const std::string& keyword,
                          const std::string& country, const WeekRanks& now, const WeekRanks& before) {
    // Starts with the app's own set and gains each competitor reported below, so the store results
    // can't name the same app twice.
    std::set<std::string> leftOut = context.mine;
    std::vector<Mover> found;
    const Day previousEnd = before.days.empty() ? context.today.adding(-week) : before.days.back();
    for (const TrackedApp& competitor : context.competitors) {
        if (!context.competitorHistories.contains(*competitor.id))
            continue;
        const History weeks = context.competitorWeeks(*competitor.id, phraseID);
        const WeekRanks theirs = WeekRanks::read(weeks, phraseID, context.today, now.cap);
        const WeekRanks theirsBefore = WeekRanks::read(weeks, phraseID, previousEnd, now.cap);
        if (theirs.counted < daysNeeded || theirsBefore.counted < daysNeeded)
            continue;
        // The competitor must have been behind the app before and ahead of it now. If the app fell
        // from 8 to 15, one that went from 12 to 9 counts, while one that went from 6 to 5 was
        // already ahead and doesn't.
        if (!(theirsBefore.median > before.median && theirs.median < now.median && theirs.median <= now.cap))
            continue;
        leftOut.insert(competitor.storeID);
        Mover mover;
        mover.name = NextStepsContext::rivalName(competitor, keyword);
        if (!theirsBefore.isAbsent())
            mover.from = static_cast<int64_t>(std::round(theirsBefore.median));
        mover.to = static_cast<int64_t>(std::round(theirs.median));
        found.push_back(std::move(mover));
    }

    const StoredResults top = context.top(phraseID);
    // Counts the week back from the day of the stored results, not from today, so the two lists
    // stay a week apart even when the newer one is old.
    const std::vector<SearchEntry> older =
        ObservationStore::serp(*context.db, top.day.adding(-week), phraseID);
    std::set<std::string> olderTop;
    for (size_t i = 0; i < older.size() && i < 10; ++i)
        olderTop.insert(older[i].id);
    // Without an older list each entry would look like a newcomer, so none is reported.
    if (!olderTop.empty()) {
        for (size_t i = 0; i < top.entries.size() && i < 10; ++i) {
            const SearchEntry& entry = top.entries[i];
            const auto place = static_cast<int64_t>(i + 1);
            if (olderTop.contains(entry.id) || leftOut.contains(entry.id))
                continue;
            // A newcomer counts only when it stands ahead of the app's median: a median of 6
            // admits places 1 to 5.
            if (!(now.median > static_cast<double>(place)))
                continue;
            found.push_back({context.name(entry, country), std::nullopt, place, true});
        }
    }
    // Competitors were added first, so they keep their places when the list is cut.
    if (found.size() > 3)
        found.resize(3);
    return found;
}

std::vector<NextStep> lostGround(const NextStepsContext& context) {
    const Day firstDay = context.today.adding(-13);
    const Day previousEnd = context.today.adding(-week);
    StepBuilder builder;
    for (const TrackingRow& row : context.rows) {
        // Tracking must reach back to the first of the fourteen days ending today, or the earlier
        // week could be only partly covered.
        if (firstDay < row.since || !row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        const Market& market = row.phrase.market;
        const int64_t cap = searchCap(market.store);
        const WeekRanks now = WeekRanks::read(context.history, phraseID, context.today, cap);
        const WeekRanks before = WeekRanks::read(context.history, phraseID, previousEnd, cap);
        if (now.counted < daysNeeded || before.counted < daysNeeded)
            continue;
        if (before.median > lostFrom || now.median - before.median < placesLost)
            continue;
        MarketReading reading(market.country, phraseID);
        reading.week = now;
        reading.weekBefore = before;
        reading.movers = movers(context, phraseID, row.phrase.text, market.country, now, before);

        std::optional<NextStep::Placement> placed;
        std::optional<ListingDraft> edit;
        // A foreign keyword, a country without a listing or a text with no placement still yields
        // a step. It then has no edit, and its id is built with "carried" in place of a placement
        // key.
        if (!NextSteps::isForeign(row.phrase.text, market)) {
            const auto listing = context.listings.find(market.country);
            if (listing != context.listings.end()) {
                placed = placement(row.phrase.text, listing->second,
                                   LiveListing::secondSlot(listing->second.store), context.brands(phraseID));
                if (placed)
                    edit = draft(*placed, row.phrase.text, listing->second, context.appID);
            }
        }
        const std::optional<int64_t> popularity = context.popularity(row);
        // Vectors compare item by item, so the better earlier median comes first and the larger
        // loss breaks ties: {12, -8} is below {12, -5}, and {9, -5} is below both. The step keeps
        // the smallest pair of its markets.
        const std::vector<double> pair = {before.median, before.median - now.median};
        const std::string id = placedStepID("lost", context.appID, row.phrase.text,
                                            placed ? placed->key() : std::string("carried"));
        builder.add(
            id,
            [&] {
                NextStep step(id, NextStep::Kind::lostGround, context.app, row.phrase.text, {});
                step.placement = placed;
                return step;
            },
            [&](NextStep& step) {
                joinCountry(step, market.country, reading, edit ? &*edit : nullptr, popularity);
                if (step.order.empty() || pair < step.order)
                    step.order = pair;
            });
    }
    return builder.all();
}

}  // namespace quorvel::NextSteps
