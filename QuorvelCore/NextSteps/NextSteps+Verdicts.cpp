// The verdicts rule: each listing change followed as an experiment is judged keyword by keyword
// once its verdict day has come, comparing the week before the change with the days after it settled.
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/MeasuredRanks.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/Experiment.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"

namespace quorvel::NextSteps {

// Turns experiments into steps in two passes. verdicts first picks those whose verdict day has
// recently come and gathers the countries and days they compare, so ranks are loaded once; it then
// sorts the tracked keywords of each experiment's country into helped, hurt or same. A hurt
// keyword makes the step an undo, with a draft restoring the old text while the listing still
// shows the new one; otherwise the step reports the verdict.
int64_t days(Day from, Day to) {
    // In UTC each day has 24 hours, so the cast gives whole days; in a local calendar a 23-hour
    // day would be cut to zero.
    const Calendar& utc = Calendar::utc();
    const auto span = to.startDate(utc) - from.startDate(utc);
    return std::chrono::duration_cast<std::chrono::days>(span).count();
}

// A field without a slot gives nothing, and verdicts then offers no undo draft for it.
std::optional<ListingSlot> slot(ListingField field, Store store) {
    if (store == Store::googlePlay) {
        if (field == ListingField::name)
            return ListingSlot::title;
        if (field == ListingField::shortDescription)
            return ListingSlot::shortDescription;
        return std::nullopt;
    }
    if (store != Store::appStore)
        return std::nullopt;
    switch (field) {
        case ListingField::name:
            return ListingSlot::name;
        case ListingField::subtitle:
            return ListingSlot::subtitle;
        case ListingField::keywords:
            return ListingSlot::keywords;
        default:
            return std::nullopt;
    }
}

namespace {

// The days the experiment compares: the week before its change, and from the change's settling
// through its verdict day.
std::vector<Day> daysBefore(const Experiment& experiment) {
    return experiment.openedOn.adding(-ExperimentWindow::beforeDays).through(experiment.openedOn.adding(-1));
}

std::vector<Day> daysAfter(const Experiment& experiment) {
    return experiment.openedOn.adding(ExperimentWindow::settleDays).through(experiment.verdictOn);
}

// An experiment shorter than four weeks compares no keyword.
bool fullLength(const Experiment& experiment) {
    return !(experiment.verdictOn < experiment.openedOn.adding(ExperimentWindow::verdictDay));
}

// The list must not be empty, since its size is the divisor; verdicts skips a keyword with an
// empty side before calling this.
double average(const std::vector<int64_t>& ranks) {
    return static_cast<double>(std::accumulate(ranks.begin(), ranks.end(), int64_t{0})) /
           static_cast<double>(ranks.size());
}

}  // namespace

std::vector<NextStep> verdicts(const NextStepsContext& context) {
    std::vector<Experiment> due;
    // An experiment is due from its verdict day on, and no longer once verdictDays have passed
    // since then.
    for (Experiment& experiment : ExperimentStore::experiments(*context.db, context.appID))
        if (!(context.today < experiment.verdictOn) &&
            context.today < experiment.verdictOn.adding(verdictDays))
            due.push_back(std::move(experiment));
    if (due.empty())
        return {};
    std::set<std::string> countries;
    std::set<Day> compared;
    for (const Experiment& experiment : due) {
        // A short experiment adds nothing to the load. The keyword loop below skips it too, so it
        // ends with no counts and gives no step.
        if (!fullLength(experiment))
            continue;
        countries.insert(experiment.country);
        for (const std::vector<Day>& window : {daysBefore(experiment), daysAfter(experiment)})
            compared.insert(window.begin(), window.end());
    }
    std::set<int64_t> phrases;
    for (const TrackingRow& row : context.rows)
        if (row.phrase.id && countries.contains(row.phrase.market.country))
            phrases.insert(*row.phrase.id);
    // Only the compared countries' phrases on the compared days: the app's every final over these
    // weeks would be the largest thing the report holds.
    const MeasuredRanks ranks(*context.db, context.appID, phrases, compared);
    std::map<int64_t, ChangeEvent> changes;
    for (ChangeEvent& change : ListingStore::changes(*context.db, context.appID, std::nullopt))
        if (change.id)
            changes.emplace(*change.id, std::move(change));

    std::vector<NextStep> steps;
    for (const Experiment& experiment : due) {
        const auto change = changes.find(experiment.changeID);
        // The step's id comes from the experiment's id and its texts from the change, so neither
        // can be absent.
        if (!experiment.id || change == changes.end())
            continue;
        const std::vector<Day> before = daysBefore(experiment);
        const std::vector<Day> after = daysAfter(experiment);

        VerdictReading reading;
        reading.experimentID = *experiment.id;
        reading.field = change->second.field;
        reading.country = experiment.country;
        reading.before = change->second.before;
        reading.after = change->second.after;
        reading.changedOn = experiment.openedOn;
        reading.verdictOn = experiment.verdictOn;
        for (const TrackingRow& row : context.rows) {
            if (!row.phrase.id || row.phrase.market.country != experiment.country || !fullLength(experiment))
                continue;
            const std::vector<int64_t> then = ranks.on(*row.phrase.id, before);
            const std::vector<int64_t> now = ranks.on(*row.phrase.id, after);
            // A keyword with no rank on one side can't be compared and isn't counted as the same
            // either.
            if (then.empty() || now.empty())
                continue;
            const auto [bestThen, worstThen] = std::minmax_element(then.begin(), then.end());
            const auto [bestNow, worstNow] = std::minmax_element(now.begin(), now.end());
            // Ranges that overlap or touch count as no change. Ranks 12 to 15 before and 9 to 12
            // after share 12, so the keyword is the same; 8 to 11 after is clear of them and goes
            // on to the averages.
            if (*worstNow >= *bestThen && *worstThen >= *bestNow) {
                ++reading.same;
                continue;
            }
            const VerdictReading::Keyword keyword{*row.phrase.id, row.phrase.text, average(then),
                                                  average(now)};
            // A lower rank is better, so an average falling from 13.5 to 9.5 has helped.
            if (keyword.before - keyword.after >= 1)
                reading.helped.push_back(keyword);
            else if (keyword.after - keyword.before >= 1)
                reading.hurt.push_back(keyword);
            else
                ++reading.same;
        }
        if (reading.helped.empty() && reading.hurt.empty() && reading.same == 0)
            continue;

        // A single hurt keyword is enough for the undo kind, however many were helped.
        NextStep step("verdict|" + std::to_string(*experiment.id),
                      reading.hurt.empty() ? NextStep::Kind::verdict : NextStep::Kind::undoChange,
                      context.app, std::nullopt, {experiment.country});
        if (!reading.hurt.empty()) {
            double lost = 0;
            for (const VerdictReading::Keyword& keyword : reading.hurt)
                lost += keyword.after - keyword.before;
            // Adds up the places lost and negates them: losses of 3 and 1.5 give -4.5, so heavier
            // losses have smaller values.
            step.order = {-lost};
            const std::optional<ListingSlot> changed = slot(reading.field, context.app.store);
            const auto listing = context.listings.find(experiment.country);
            // The undo is offered only while the listing still holds the text the change put
            // there; otherwise it would overwrite a later edit.
            if (changed && reading.before && reading.after && listing != context.listings.end() &&
                listing->second.text(*changed) == reading.after) {
                reading.undoable = true;
                ListingDraft undo;
                undo.appID = context.appID;
                undo.store = context.app.store;
                undo.language = listing->second.language;
                // The changed text is the draft's current value and the earlier text its proposed
                // one, the reverse of the original change.
                undo.fields = {{*changed, reading.after, reading.before, {}, {}}};
                undo.readOn = *changed == ListingSlot::keywords ? listing->second.keywordsReadOn
                                                                : std::optional<Day>(listing->second.day);
                step.drafts.push_back(std::move(undo));
            }
        } else {
            // A verdict without harm is ordered by its age in days, 0 on the verdict day itself.
            step.order = {static_cast<double>(days(experiment.verdictOn, context.today))};
        }
        // Moved only now, because the kind, the order and the undo draft above all read from it.
        step.verdict = std::move(reading);
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace quorvel::NextSteps
