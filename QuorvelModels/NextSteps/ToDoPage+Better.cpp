// The better-keyword cards of the to-do page and their two meters.
#include "QuorvelCore/BetterKeywords/BetterKeywordReading.h"
#include "QuorvelCore/NextSteps/NextStep.h"
#include "QuorvelCore/Strings/Quoted.h"
#include "QuorvelCore/Strings/Status.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"

namespace quorvel {

namespace {

// The value's meter with the middle of the app's own figures beside it; `spoken` is what is read out
// for the value.
void measured(ToDoMeter& meter, int64_t value, const std::optional<double>& yours,
              const std::string& spoken) {
    // Fills the part both meters share once a value is known. `meter.legend` must be set before
    // the call, because the spoken text is built from it.
    meter.value = value;
    meter.valueText = std::to_string(value);
    // The reference goes out as the full double, while its text and spoken form go through
    // NextStep::whole, so the number and its label can differ slightly.
    meter.reference = yours;
    meter.accessibility = Strings::ToDo::meterSpoken(meter.legend, spoken);
    // With no figure of the app's own, both reference fields stay unset and the note takes their
    // place; the spoken text then covers only the legend and the value.
    if (yours) {
        meter.referenceText = Strings::ToDo::yours(NextStep::whole(*yours));
        meter.accessibility += " " + Strings::ToDo::middleSpoken(NextStep::whole(*yours));
    } else {
        meter.note = Strings::ToDo::tooFewOfYours();
    }
}

}  // namespace

ToDoMeter ToDoMeter::popularity(const BetterKeywordReading::Market& market, Store store) {
    ToDoMeter meter;
    meter.legend = Strings::ToDo::popularity();
    // Set before the test for a missing popularity, so an estimated market without a figure still
    // carries its qualifier and help.
    if (market.estimated) {
        meter.qualifier = Strings::ToDo::estimated();
        meter.qualifierHelp = Strings::ToDo::estimatedHelp(store);
    }
    if (!market.popularity) {
        meter.accessibility = Strings::ToDo::meterSpoken(meter.legend, "");
        return meter;
    }
    // An estimated popularity of 42 is spoken as "42, " followed by the qualifier, while
    // `valueText` stays "42".
    std::string spoken = std::to_string(*market.popularity);
    if (meter.qualifier)
        spoken += ", " + *meter.qualifier;
    measured(meter, *market.popularity, market.yourPopularity, spoken);
    return meter;
}

ToDoMeter ToDoMeter::difficulty(const BetterKeywordReading::Market& market, Store store) {
    ToDoMeter meter;
    meter.legend = Strings::ToDo::difficulty();
    // A missing difficulty sets `absent`, which popularity never does, and the same text is read
    // out in place of a value.
    if (!market.difficulty) {
        meter.absent = store == Store::googlePlay ? Strings::ToDo::noReviewCounts()
                                                  : Strings::ToDo::tooFewReviewCounts();
        meter.accessibility = Strings::ToDo::meterSpoken(meter.legend, *meter.absent);
        return meter;
    }
    measured(meter, *market.difficulty, market.yourDifficulty, std::to_string(*market.difficulty));
    return meter;
}

std::optional<ToDoBetterCard> ToDoBetterCard::make(const NextStep& step,
                                                   const std::optional<std::string>& chosen, bool tracked,
                                                   Day today) {
    if (!step.better)
        return std::nullopt;
    const BetterKeywordReading& reading = *step.better;
    const std::optional<BetterKeywordReading::Market> lead = reading.lead();
    if (!lead)
        return std::nullopt;
    // Starts from the lead market and replaces it only on an exact match of the country code. With
    // markets us and de and us leading, a choice of de shows de, while a choice of fr still shows
    // us.
    BetterKeywordReading::Market shown = *lead;
    if (chosen)
        for (const BetterKeywordReading::Market& market : reading.markets)
            if (market.country == *chosen) {
                shown = market;
                break;
            }

    ToDoBetterCard card;
    card.id = step.id;
    card.step = step;
    card.phrase = Strings::quoted(step.word.value_or(""));
    // The chosen mark follows the market shown, not the one asked for, so after a fallback the
    // lead's country is the one marked.
    for (const BetterKeywordReading::Market& market : reading.markets) {
        const std::string name = Strings::countryName(market.country);
        card.countries.push_back(ToDoCountry{market.country, name, market.country == shown.country,
                                             Strings::ToDo::countryHelp(name)});
    }
    const Store store = step.app.store;
    ToDoRank rank;
    // A rank is called today's only when its search day equals the caller's `today`; otherwise the
    // legend names that day.
    rank.legend = shown.searchedOn == today ? Strings::ToDo::rankToday()
                                            : Strings::ToDo::rankOn(Strings::shortDay(shown.searchedOn));
    rank.rank = shown.rank;
    if (shown.rank) {
        rank.text = Strings::ordinal(*shown.rank);
        rank.note = Strings::ToDo::withoutTracking();
    } else {
        rank.text = Strings::ToDo::notRanked();
        rank.note = Strings::Status::notRanked(shown.depth);
    }
    card.shown = ToDoBetterMarket{shown.country, ToDoMeter::popularity(shown, store),
                                  ToDoMeter::difficulty(shown, store), rank, shown.why()};
    card.tracked = tracked;
    // The action is filled in and enabled even when `tracked` is true. Its help names all of the
    // step's countries, not just the one shown.
    card.track =
        ToDoAction{Strings::Steps::track(),
                   Strings::Steps::trackHelp(step.word.value_or(""), upperCountries(step.countries)), true};
    card.trackedTitle = Strings::Steps::tracked();
    card.notNow = ToDoAction{Strings::ToDo::notNow(), Strings::Steps::dismissHelp(), true};
    return card;
}

}  // namespace quorvel
