// The advice rule that turns the last two weeks' finds of the better-keyword scan into steps, and a
// better keyword's evidence lines and explanation.
#include "QuorvelCore/NextSteps/NextSteps+BetterKeywords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_set>

#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/BetterKeywords/OpportunityStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/NextSteps/StepBuilder.h"
#include "QuorvelCore/Search/Demand.h"
#include "QuorvelCore/Strings/BetterKeywords.h"
#include "QuorvelCore/Strings/Strings.h"

namespace quorvel {

// Without a reading, or with a reading that has no markets, the result is empty, so front() below
// always has an element to read. Otherwise there is one more line than there are markets: the
// extra one carries the latest search day. Markets searched on the 3rd and the 5th end with a line
// for the 5th.
std::vector<StepLine> NextStep::betterKeywordEvidence() const {
    std::vector<StepLine> lines;
    if (!better || better->markets.empty())
        return lines;
    Day latest = better->markets.front().searchedOn;
    for (const BetterKeywordReading::Market& market : better->markets) {
        lines.emplace_back(std::vector<std::string>{market.country}, std::nullopt, market.why());
        latest = std::max(latest, market.searchedOn);
    }
    // This line names no country because its day is taken over all the markets.
    lines.emplace_back(std::vector<std::string>{}, std::nullopt,
                       Strings::BetterKeywords::searchedOn(Strings::shortDay(latest)));
    return lines;
}

std::string BetterKeywordReading::Market::why() const {
    return NextStep::whyBetter(*this);
}

// The rounding must come before the cast, which drops the fraction: 41.7 has to read 42, and a
// bare cast would give 41.
std::string NextStep::whole(double value) {
    return std::to_string(static_cast<int64_t>(std::round(value)));
}

// Picks one of two sentences. The comparison with the user's own keywords needs popularAndEasier
// and both figures; every other reading gets the sentence about the rank already held, with
// whatever figures are known.
std::string NextStep::whyBetter(const BetterKeywordReading::Market& market) {
    namespace Texts = Strings::BetterKeywords;
    std::optional<std::string> demand;
    if (market.popularity)
        demand = Texts::popularity(
            *market.popularity, market.estimated,
            market.yourPopularity ? std::optional<std::string>(whole(*market.yourPopularity)) : std::nullopt);
    std::optional<std::string> ease;
    if (market.difficulty)
        ease = Texts::difficulty(
            *market.difficulty,
            market.yourDifficulty ? std::optional<std::string>(whole(*market.yourDifficulty)) : std::nullopt);
    // The flag alone is not enough, since both optionals are dereferenced when the sentence is
    // built.
    if (market.popularAndEasier && demand && ease) {
        std::string place;
        // No rank means the app was not found, so the text tells how deep the search went. A rank
        // up to rankedWithin, that value included, is worded as already held, and a lower place is
        // merely stated.
        if (!market.rank)
            place = Texts::notYet(market.depth);
        else if (*market.rank <= BetterKeywords::rankedWithin)
            place = Texts::alreadyAt(std::to_string(*market.rank) + Strings::ordinalSuffix(*market.rank));
        else
            place = Texts::at(std::to_string(*market.rank) + Strings::ordinalSuffix(*market.rank));
        return Texts::better(*demand, *ease, place);
    }
    // Stays empty when neither popularity nor difficulty is known.
    std::string figures;
    if (demand && ease)
        figures = Texts::figures(*demand, *ease);
    else if (demand)
        figures = *demand;
    else if (ease)
        figures = *ease;
    const int64_t rank = market.rank.value_or(0);
    return Texts::alreadyThere(std::to_string(rank) + Strings::ordinalSuffix(rank), figures);
}

// Each recent find is filtered by store, tracked market and tracked term, judged against the
// baseline of its market, then merged with the finds of the same term in other countries. Sorting
// and the cut to cardsPerApp come last, once every country has been merged.
std::vector<NextStep> NextSteps::betterKeywords(const NextStepsContext& context) {
    // Going back 13 days gives fourteen with today counted: on the 20th the first day is the 7th.
    const std::vector<OpportunityStore::MarketFound> finds =
        OpportunityStore::recentOpportunities(*context.db, context.appID, context.today.adding(-13));
    if (finds.empty())
        return {};
    // Keys pair a market with a term, so a term tracked in one country can still be advised in
    // another.
    std::unordered_set<std::string> tracked;
    for (const TrackingRow& row : context.db->trackings(context.appID))
        tracked.insert(Demand::cacheKey(row.phrase.market) + "|" + BetterKeywords::key(row.phrase.text));
    std::unordered_set<std::string> trackedMarkets;
    for (const TrackingRow& row : context.rows)
        trackedMarkets.insert(Demand::cacheKey(row.phrase.market));

    const BetterKeywords::TopSource top = [&](int64_t phraseID) { return context.top(phraseID).entries; };
    // A baseline depends only on the market within this call, so it is worked out at the first
    // find there and reused: thirty finds in one market cost one baseline.
    std::map<std::string, BetterKeywords::Baseline> baselines;
    StepBuilder builder;
    for (const auto& entry : finds) {
        // Named, not bound: the lambdas below capture them, which clang 14 cannot do for bindings.
        const auto& market = entry.market;
        const auto& found = entry.found;
        if (market.store != context.app.store)
            continue;
        const std::string marketKey = Demand::cacheKey(market);
        if (!trackedMarkets.contains(marketKey) ||
            tracked.contains(marketKey + "|" + BetterKeywords::key(found.term)))
            continue;
        auto cached = baselines.find(marketKey);
        if (cached == baselines.end())
            cached =
                baselines.emplace(marketKey, BetterKeywords::baseline(*context.db, market, context.rows, top))
                    .first;
        const std::optional<BetterKeywordReading::Market> reading =
            BetterKeywords::judge(found, market.country, cached->second);
        if (!reading)
            continue;
        // The filter above guarantees a row with this market key, so the loop replaces the
        // starting value with the market as the user's own rows hold it.
        Market toTrack = market;
        for (const TrackingRow& row : context.rows)
            if (Demand::cacheKey(row.phrase.market) == marketKey) {
                toTrack = row.phrase.market;
                break;
            }
        // The id leaves the market out on purpose: the same term found in two countries has to
        // land in one step.
        const std::string id =
            "better|" + std::to_string(context.appID) + "|" + BetterKeywords::key(found.term);
        builder.add(
            id,
            [&] {
                NextStep step(id, NextStep::Kind::betterKeyword, context.app, found.term, {});
                step.better = BetterKeywordReading{};
                return step;
            },
            [&](NextStep& step) {
                // Country, tracking target and market reading are added together, so a country
                // listed on the step also has its reading and its target.
                step.countries.push_back(market.country);
                step.track.push_back({found.term, found.term, toTrack});
                step.better->markets.push_back(*reading);
                const std::vector<double> order = BetterKeywords::order(*reading);
                // The step takes the smallest order among its markets, so it ranks by its best
                // country: of {1, 5} and {1, 2} it keeps {1, 2}.
                if (step.order.empty() || std::lexicographical_compare(order.begin(), order.end(),
                                                                       step.order.begin(), step.order.end()))
                    step.order = order;
            });
    }
    std::vector<NextStep> steps = builder.all();
    for (NextStep& step : steps) {
        auto position = [&](const BetterKeywordReading::Market& market) {
            const auto at = std::find(step.countries.begin(), step.countries.end(), market.country);
            return at == step.countries.end() ? 0 : at - step.countries.begin();
        };
        // Puts the readings in the order of the step's countries: with countries US, DE and
        // readings DE, US, the readings become US, DE.
        std::stable_sort(step.better->markets.begin(), step.better->markets.end(),
                         [&](const auto& a, const auto& b) { return position(a) < position(b); });
    }
    steps = NextSteps::sorted(std::move(steps));
    // The cut must follow the sort, or it would drop steps by their order of arrival. The size
    // test matters too, because resize would pad a shorter list with empty steps.
    if (static_cast<int64_t>(steps.size()) > BetterKeywords::cardsPerApp)
        steps.resize(BetterKeywords::cardsPerApp);
    return steps;
}

}  // namespace quorvel
