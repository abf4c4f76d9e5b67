// The near-top-ten rule: a keyword whose weekly median sits from 11th to 20th, put into the second
// line of the listing where it can still go.
#include <cmath>
#include <limits>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/NextSteps/StepBuilder.h"
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

namespace quorvel::NextSteps {

// Finds keywords whose median for the week ending today lies in the near-top-ten range and pairs
// each with a draft that places it in the listing's second slot. Rows without enough counted days,
// a listing or a possible placement are passed over. Markets with the same step id are joined into
// one step through the builder, which also receives the app now standing tenth, where known.
std::vector<NextStep> nearTop10(const NextStepsContext& context) {
    const Day weekStart = context.today.adding(-(week - 1));
    StepBuilder builder;
    for (const TrackingRow& row : context.rows) {
        // A row tracked only since some day inside the window is left out, as its week would be
        // incomplete.
        if (weekStart < row.since || !row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        const Market& market = row.phrase.market;
        const WeekRanks ranks =
            WeekRanks::read(context.history, phraseID, context.today, searchCap(market.store));
        if (ranks.counted < daysNeeded || ranks.median < nearTop10From || ranks.median > nearTop10To)
            continue;
        // The step consists of the listing edit, so unlike in lostGround a keyword that can't be
        // placed gives no step at all.
        if (NextSteps::isForeign(row.phrase.text, market))
            continue;
        const auto listing = context.listings.find(market.country);
        if (listing == context.listings.end())
            continue;
        const ListingSlot slot = LiveListing::secondSlot(listing->second.store);
        const std::optional<NextStep::Placement> placed =
            placement(row.phrase.text, listing->second, slot, context.brands(phraseID));
        if (!placed)
            continue;
        MarketReading reading(market.country, phraseID);
        reading.week = ranks;
        const StoredResults top = context.top(phraseID);
        // Place 10 is index 9; a shorter result list leaves the tenth place unset. The flag
        // records whether the app itself holds it.
        if (top.entries.size() >= 10) {
            const SearchEntry& tenth = top.entries[9];
            reading.tenth =
                SerpPlace{context.name(tenth, market.country), 10, tenth.id == context.app.storeID, top.day};
        }
        const ListingDraft edit = draft(*placed, row.phrase.text, listing->second, context.appID);
        const std::optional<int64_t> popularity = context.popularity(row);
        const std::string id = placedStepID("near", context.appID, row.phrase.text, placed->key());
        builder.add(
            id,
            [&] {
                NextStep step(id, NextStep::Kind::nearTop10, context.app, row.phrase.text, {});
                step.placement = placed;
                return step;
            },
            [&](NextStep& step) {
                joinCountry(step, market.country, reading, &edit, popularity);
                // Infinity lets the first market set the order. Medians of 14 and then 12.5 leave
                // 12.5.
                const double lowest =
                    step.order.empty() ? std::numeric_limits<double>::infinity() : step.order[0];
                step.order = {std::min(ranks.median, lowest)};
            });
    }
    return builder.all();
}

}  // namespace quorvel::NextSteps
