#include "QuorvelCore/NextSteps/NextSteps.h"

#include <algorithm>
#include <map>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/BetterKeywords/BetterKeywords.h"
#include "QuorvelCore/Database/ObservationStore.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Database/StoreAppStore.h"
#include "QuorvelCore/LocalWords/LocalWords+Needs.h"
#include "QuorvelCore/NextSteps/NextSteps+BetterKeywords.h"

namespace quorvel::NextSteps {

namespace {

// db.trackings(appID) of each own app, by app id: the rows of the app in the order of all of them.
// The other apps' rows are let go.
std::map<int64_t, std::vector<TrackingRow>> ownTrackings(std::vector<TrackingRow> all,
                                                         const std::vector<TrackedApp>& apps) {
    std::map<int64_t, std::vector<TrackingRow>> own;
    for (const TrackedApp& app : apps)
        if (app.isMine && app.id)
            own[*app.id];
    for (TrackingRow& row : all)
        if (row.app.id)
            if (const auto mine = own.find(*row.app.id); mine != own.end())
                mine->second.push_back(std::move(row));
    return own;
}

}  // namespace

NextStepsReport compute(std::shared_ptr<const QuorvelDatabase> db, Day today) {
    // Every tracking read once, with what the local-word rule reads: each own app's trackings are its
    // share of the same rows, not read again.
    LocalWords::NeedRows tracked = LocalWords::needRows(*db);
    const std::vector<TrackedApp>& apps = tracked.apps;
    const std::set<int64_t> unreleased = StoreAppStore::unreleasedApps(*db);
    // A keyword that still needs its local word is spoken of only by the local-word step.
    const std::vector<LocalWordNeed> needs =
        LocalWords::needs(tracked.phrases, tracked.trackings, tracked.apps, tracked.records);
    const std::map<int64_t, std::vector<TrackingRow>> own = ownTrackings(std::move(tracked.trackings), apps);
    std::set<int64_t> needed;
    for (const LocalWordNeed& need : needs)
        if (need.phrase.id)
            needed.insert(*need.phrase.id);

    NextStepsReport report;
    report.day = today;
    std::vector<NextStep> steps;
    std::set<Day> measured;
    const Day windowStart = today.adding(-13);
    for (const TrackedApp& app : apps) {
        if (!app.isMine || !app.id)
            continue;
        if (std::optional<NextStep> step = localWords(needs, app))
            steps.push_back(std::move(*step));
        // Every reader below looks at this app's rows alone.
        const std::vector<TrackingRow>& trackings = own.at(*app.id);
        const NextStepsContext context = [&] {
            std::vector<TrackingRow> ruleRows;
            for (const TrackingRow& row : trackings)
                if (!row.phrase.id || !needed.contains(*row.phrase.id))
                    ruleRows.push_back(row);
            return NextStepsContext(db, app, apps, ruleRows, today);
        }();
        for (auto rule :
             {nearTop10, competitorsAhead, lostGround, wastedCharacters, storeCorrects, competitorWords})
            for (NextStep& step : rule(context))
                steps.push_back(std::move(step));
        std::vector<NextStep> better = betterKeywords(context);
        if (std::optional<BetterKeywords::Week> scan =
                BetterKeywords::week(*db, app, today, unreleased, trackings, better.empty()))
            report.scans.emplace(*app.id, std::move(*scan));
        for (NextStep& step : better)
            steps.push_back(std::move(step));
        for (NextStep& step : verdicts(context))
            steps.push_back(std::move(step));

        for (const auto& [phraseID, finals] : context.history.finals)
            for (const DayStatus& final : finals)
                measured.insert(final.day);
        if (!report.olderMeasurements)
            report.olderMeasurements = ObservationStore::hasFinal(*db, *app.id, windowStart);
    }
    report.steps = sorted(std::move(steps));
    if (!measured.empty())
        report.firstMeasured = *measured.begin();
    report.measuredDays = static_cast<int64_t>(measured.size());
    return report;
}

namespace {

int compareText(const std::string& a, const std::string& b) {
    const std::string ca = composed(a);
    const std::string cb = composed(b);
    return ca < cb ? -1 : (cb < ca ? 1 : 0);
}

}  // namespace

bool precedes(const NextStep& a, const NextStep& b) {
    if (a.kind != b.kind)
        return a.kind < b.kind;
    if (a.order != b.order)
        return std::lexicographical_compare(a.order.begin(), a.order.end(), b.order.begin(), b.order.end());
    if (a.countries.size() != b.countries.size())
        return a.countries.size() > b.countries.size();
    if (a.popularity != b.popularity) {
        if (!a.popularity || !b.popularity)
            return a.popularity.has_value();
        return *a.popularity > *b.popularity;
    }
    const int64_t appA = a.app.id.value_or(0);
    const int64_t appB = b.app.id.value_or(0);
    if (appA != appB)
        return appA < appB;
    if (int order = compareText(std::string(storedValue(a.app.store)), std::string(storedValue(b.app.store))))
        return order < 0;
    if (int order = compareText(a.word.value_or(""), b.word.value_or("")))
        return order < 0;
    return compareText(a.id, b.id) < 0;
}

std::vector<NextStep> sorted(std::vector<NextStep> steps) {
    std::stable_sort(steps.begin(), steps.end(), precedes);
    return steps;
}

std::vector<NextStepGroup> groups(const std::vector<NextStep>& steps) {
    std::vector<NextStepGroup> groups;
    for (const NextStep& step : steps) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const NextStepGroup& g) {
            return g.app.id == step.app.id && g.app.store == step.app.store;
        });
        if (group == groups.end())
            groups.push_back({step.app, {step}});
        else
            group->steps.push_back(step);
    }
    return groups;
}

}  // namespace quorvel::NextSteps
