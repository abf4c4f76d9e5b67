// The competitors-ahead rule: a keyword the app is not ranked on while its close competitors stand
// in the top ten; add the word to the listing.
#include <algorithm>
#include <map>
#include <optional>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/NextSteps/StepBuilder.h"
#include "QuorvelCore/Vocabulary/NextSteps+Letters.h"

namespace quorvel::NextSteps {

namespace {

// Looks at two days only, today and then yesterday, so older finals never lead to advice.
std::optional<DayStatus> latestFinal(const History& history, int64_t phraseID, Day today) {
    std::optional<DayStatus> final = history.finalOn(phraseID, today);
    return final ? final : history.finalOn(phraseID, today.adding(-1));
}

}  // namespace

// For each keyword the app is not ranked on, counts the close competitors in the top ten, finds
// where the words would go in the country's listing and merges countries with the same advice into
// one step. The order of the rows matters, because words proposed for an earlier row are not
// proposed again.
std::vector<NextStep> competitorsAhead(const NextStepsContext& context) {
    if (context.competitors.empty())
        return {};
    // The number needed cannot exceed the number of competitors, so an app with a single one can
    // still get this advice.
    const size_t needed = std::min<size_t>(context.competitors.size(), competitorsNeeded);
    const std::vector<TrackedApp> close = context.closeCompetitors();
    // Words already proposed for the keyword field of each listing locale during this run.
    std::map<std::string, std::vector<std::string>> proposed;

    StepBuilder builder;
    for (const TrackingRow& row : context.rows) {
        if (!row.phrase.id)
            continue;
        const int64_t phraseID = *row.phrase.id;
        const Market& market = row.phrase.market;
        const std::optional<DayStatus> own = latestFinal(context.history, phraseID, context.today);
        // Only a final "not ranked" counts. A missing status is not taken for one, and a measured
        // rank, however low, belongs to other rules.
        if (!own || !own->status.get<ObservationStatus::NotRanked>())
            continue;
        const StoredResults top = context.top(phraseID);

        std::vector<SerpPlace> ahead;
        for (const TrackedApp& competitor : close) {
            const auto history = context.competitorHistories.find(*competitor.id);
            const std::optional<DayStatus> final =
                history == context.competitorHistories.end()
                    ? std::nullopt
                    : latestFinal(history->second, phraseID, context.today);
            const std::string name = NextStepsContext::rivalName(competitor, row.phrase.text);
            // A measured rank settles the matter even outside the top ten: a competitor measured
            // at 14 is not ahead, and the stored results are not consulted for it.
            if (final && final->status.get<ObservationStatus::Measured>()) {
                const int64_t rank = final->status.get<ObservationStatus::Measured>()->rank;
                if (rank <= 10)
                    ahead.push_back({name, rank, false, final->day});
                continue;
            }
            if (final && final->status.get<ObservationStatus::NotRanked>())
                continue;
            // Reached only when the competitor has neither a measured nor a "not ranked" status on
            // the two days. Its place is then read from the stored results, index 4 being rank 5,
            // and dated with the day of those results.
            for (size_t i = 0; i < top.entries.size() && i < 10; ++i)
                if (top.entries[i].id == competitor.storeID) {
                    ahead.push_back({name, static_cast<int64_t>(i + 1), false, top.day});
                    break;
                }
        }
        if (ahead.size() < needed)
            continue;
        if (NextSteps::isForeign(row.phrase.text, market))
            continue;
        const auto listing = context.listings.find(market.country);
        if (listing == context.listings.end())
            continue;
        // Google Play apps get the word in the second visible line, all others in the keyword
        // field.
        const ListingSlot slot = context.app.store == Store::googlePlay
                                     ? LiveListing::secondSlot(listing->second.store)
                                     : ListingSlot::keywords;
        std::optional<NextStep::Placement> placed =
            placement(row.phrase.text, listing->second, slot, context.brands(phraseID));
        // There is no place when the listing already shows the phrase or no word is left worth
        // adding.
        if (!placed)
            continue;
        if (const auto* put = std::get_if<NextStep::Placement::Put>(&placed->value);
            put && put->into == ListingSlot::keywords) {
            // Countries whose listings share a locale share this list. If "budget planner" has
            // claimed both its words, a later "budget tracker" proposes only "tracker".
            std::vector<std::string>& already = proposed[listing->second.language.locale];
            std::vector<std::string> fresh;
            for (const std::string& word : put->words) {
                const std::string form = composed(word);
                if (std::none_of(already.begin(), already.end(),
                                 [&](const std::string& a) { return a == form; }))
                    fresh.push_back(word);
            }
            if (fresh.empty())
                continue;
            for (const std::string& word : fresh)
                already.push_back(composed(word));
            // The placement is rebuilt from the remaining words before the draft and the step id
            // are made, since both are derived from it.
            placed = NextStep::Placement::put(std::move(fresh), ListingSlot::keywords);
        }
        // Sorting by rank also puts the best competitor first, which the order below reads with
        // front().
        std::stable_sort(ahead.begin(), ahead.end(), [](const SerpPlace& a, const SerpPlace& b) {
            return a.rank != b.rank ? a.rank < b.rank : composed(a.name) < composed(b.name);
        });
        MarketReading reading(market.country, phraseID);
        reading.rivals = ahead;
        reading.status = own->status;
        reading.day = own->day;
        const ListingDraft edit = draft(*placed, row.phrase.text, listing->second, context.appID);
        const std::optional<int64_t> popularity = context.popularity(row);
        // More competitors ahead come first, then the better best rank: three with the best at 2
        // give {-3, 2}, which precedes {-2, 1}.
        const std::vector<double> pair = {-static_cast<double>(ahead.size()),
                                          static_cast<double>(ahead.front().rank)};
        // With the placement in the id, countries that need the same words in the same slot join
        // one step, while a different edit for the same keyword becomes a step of its own.
        const std::string id = placedStepID("ahead", context.appID, row.phrase.text, placed->key());
        builder.add(
            id,
            [&] {
                NextStep step(id, NextStep::Kind::competitorsAhead, context.app, row.phrase.text, {});
                step.placement = placed;
                return step;
            },
            [&](NextStep& step) {
                joinCountry(step, market.country, reading, &edit, popularity);
                // Vectors compare element by element, so the step keeps the order of its strongest
                // country.
                if (step.order.empty() || pair < step.order)
                    step.order = pair;
            });
    }
    return builder.all();
}

}  // namespace quorvel::NextSteps
