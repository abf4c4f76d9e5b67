// The verdicts rule: each listing change followed as an experiment is judged keyword by keyword
// once its verdict day has come, comparing the week before the change with the days after it settled.
#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <string>

#include "QuorvelCore/Database/ExperimentStore.h"
#include "QuorvelCore/Database/ListingStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Records/Listings/ChangeEvent.h"
#include "QuorvelCore/Records/Listings/Experiment.h"
#include "QuorvelCore/Records/Listings/ExperimentWindow.h"

namespace quorvel::NextSteps {

int64_t days(Day from, Day to) {
    const Calendar& utc = Calendar::utc();
    const auto span = to.startDate(utc) - from.startDate(utc);
    return std::chrono::duration_cast<std::chrono::days>(span).count();
}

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

std::vector<int64_t> measuredRanks(const History& history, int64_t phraseID, const std::vector<Day>& window) {
    std::vector<int64_t> ranks;
    for (const Day& day : window)
        if (const DayStatus* final = history.finalOn(phraseID, day))
            if (const auto* measured = final->status.get<ObservationStatus::Measured>())
                ranks.push_back(measured->rank);
    return ranks;
}

// An experiment shorter than four weeks compares no keyword.
bool fullLength(const Experiment& experiment) {
    return !(experiment.verdictOn < experiment.openedOn.adding(ExperimentWindow::verdictDay));
}

double average(const std::vector<int64_t>& ranks) {
    return static_cast<double>(std::accumulate(ranks.begin(), ranks.end(), int64_t{0})) /
           static_cast<double>(ranks.size());
}

}  // namespace

std::vector<NextStep> verdicts(const NextStepsContext& context) {
    std::vector<Experiment> due;
    for (Experiment& experiment : ExperimentStore::experiments(*context.db, context.appID))
        if (!(context.today < experiment.verdictOn) &&
            context.today < experiment.verdictOn.adding(verdictDays))
            due.push_back(std::move(experiment));
    if (due.empty())
        return {};
    Day earliest = due.front().openedOn;
    std::set<std::string> countries;
    for (const Experiment& experiment : due) {
        earliest = std::min(earliest, experiment.openedOn);
        if (fullLength(experiment))
            countries.insert(experiment.country);
    }
    // Only the phrases of the countries compared: the app's every phrase over these weeks is the
    // largest thing the report would hold.
    std::set<int64_t> compared;
    for (const TrackingRow& row : context.rows)
        if (row.phrase.id && countries.contains(row.phrase.market.country))
            compared.insert(*row.phrase.id);
    const History history(*context.db, context.appID, earliest.adding(-ExperimentWindow::beforeDays),
                          context.today, compared);
    std::map<int64_t, ChangeEvent> changes;
    for (ChangeEvent& change : ListingStore::changes(*context.db, context.appID, std::nullopt))
        if (change.id)
            changes.emplace(*change.id, std::move(change));

    std::vector<NextStep> steps;
    for (const Experiment& experiment : due) {
        const auto change = changes.find(experiment.changeID);
        if (!experiment.id || change == changes.end())
            continue;
        const std::vector<Day> before =
            experiment.openedOn.adding(-ExperimentWindow::beforeDays).through(experiment.openedOn.adding(-1));
        const std::vector<Day> after =
            experiment.openedOn.adding(ExperimentWindow::settleDays).through(experiment.verdictOn);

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
            const std::vector<int64_t> then = measuredRanks(history, *row.phrase.id, before);
            const std::vector<int64_t> now = measuredRanks(history, *row.phrase.id, after);
            if (then.empty() || now.empty())
                continue;
            const auto [bestThen, worstThen] = std::minmax_element(then.begin(), then.end());
            const auto [bestNow, worstNow] = std::minmax_element(now.begin(), now.end());
            if (*worstNow >= *bestThen && *worstThen >= *bestNow) {
                ++reading.same;
                continue;
            }
            const VerdictReading::Keyword keyword{*row.phrase.id, row.phrase.text, average(then),
                                                  average(now)};
            if (keyword.before - keyword.after >= 1)
                reading.helped.push_back(keyword);
            else if (keyword.after - keyword.before >= 1)
                reading.hurt.push_back(keyword);
            else
                ++reading.same;
        }
        if (reading.helped.empty() && reading.hurt.empty() && reading.same == 0)
            continue;

        NextStep step("verdict|" + std::to_string(*experiment.id),
                      reading.hurt.empty() ? NextStep::Kind::verdict : NextStep::Kind::undoChange,
                      context.app, std::nullopt, {experiment.country});
        if (!reading.hurt.empty()) {
            double lost = 0;
            for (const VerdictReading::Keyword& keyword : reading.hurt)
                lost += keyword.after - keyword.before;
            step.order = {-lost};
            const std::optional<ListingSlot> changed = slot(reading.field, context.app.store);
            const auto listing = context.listings.find(experiment.country);
            if (changed && reading.before && reading.after && listing != context.listings.end() &&
                listing->second.text(*changed) == reading.after) {
                reading.undoable = true;
                ListingDraft undo;
                undo.appID = context.appID;
                undo.store = context.app.store;
                undo.language = listing->second.language;
                undo.fields = {{*changed, reading.after, reading.before, {}, {}}};
                undo.readOn = *changed == ListingSlot::keywords ? listing->second.keywordsReadOn
                                                                : std::optional<Day>(listing->second.day);
                step.drafts.push_back(std::move(undo));
            }
        } else {
            step.order = {static_cast<double>(days(experiment.verdictOn, context.today))};
        }
        step.verdict = std::move(reading);
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace quorvel::NextSteps
