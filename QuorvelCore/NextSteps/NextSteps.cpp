#include "QuorvelCore/NextSteps/NextSteps.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "QuorvelCore/Base/Concurrency.h"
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

namespace {

// What one own app adds to the report.
struct AppSteps {
    std::vector<NextStep> steps;
    std::optional<BetterKeywords::Week> scan;
    std::set<Day> measured;
    bool olderMeasurements = false;
};

// The report's rules over one own app, which read its rows alone.
AppSteps appSteps(const std::shared_ptr<const QuorvelDatabase>& db, const TrackedApp& app,
                  const std::vector<TrackedApp>& apps, std::vector<TrackingRow> trackings,
                  const std::vector<LocalWordNeed>& needs, const std::set<int64_t>& needed,
                  const std::set<int64_t>& unreleased, Day today) {
    AppSteps found;
    if (std::optional<NextStep> step = localWords(needs, app))
        found.steps.push_back(std::move(*step));
    // The rules' rows are the app's own, taken in place rather than copied (tens of megabytes on a
    // power user's file); the few of keywords that still need their local word are set aside, each
    // with the count of the rules' rows before it, for the weekly search, which sees them all in
    // their order. Rows no rule keeps are let go first: the weekly search keeps none of them either.
    std::erase_if(trackings,
                  [&](const TrackingRow& row) { return !NextStepsContext::keeps(app, row, today); });
    std::vector<std::pair<size_t, TrackingRow>> aside;
    size_t kept = 0;
    for (size_t index = 0; index < trackings.size(); ++index) {
        TrackingRow& row = trackings[index];
        if (row.phrase.id && needed.contains(*row.phrase.id)) {
            aside.emplace_back(kept, std::move(row));
            continue;
        }
        if (kept != index)
            trackings[kept] = std::move(row);
        ++kept;
    }
    trackings.erase(trackings.begin() + static_cast<ptrdiff_t>(kept), trackings.end());
    const NextStepsContext context(db, app, apps, std::move(trackings), today);
    std::vector<const TrackingRow*> searched;
    searched.reserve(context.rows.size() + aside.size());
    for (size_t index = 0, next = 0; index <= context.rows.size(); ++index) {
        for (; next < aside.size() && aside[next].first == index; ++next)
            searched.push_back(&aside[next].second);
        if (index < context.rows.size())
            searched.push_back(&context.rows[index]);
    }
    // The rules read the context alone (its word splits guarded), each on a thread of its own, the
    // week's search after the better keywords, whose steps it looks at; their steps are put together
    // in the rules' order, the better keywords' and the verdicts' last.
    using Rule = std::vector<NextStep> (*)(const NextStepsContext&);
    const std::vector<Rule> rules = {nearTop10,     competitorsAhead, lostGround,     wastedCharacters,
                                     storeCorrects, competitorWords,  betterKeywords, verdicts};
    const size_t better = rules.size() - 2;
    std::vector<std::vector<NextStep>> ruled(rules.size());
    {
        TaskGroup group;
        for (size_t index = 0; index < rules.size(); ++index)
            group.spawn([&, index] {
                ruled[index] = rules[index](context);
                if (index == better)
                    found.scan =
                        BetterKeywords::week(*db, app, today, unreleased, searched, ruled[index].empty());
            });
        group.wait();
    }
    for (std::vector<NextStep>& steps : ruled)
        for (NextStep& step : steps)
            found.steps.push_back(std::move(step));

    context.history.forEachPhrase([&](int64_t, const std::vector<DayStatus>& finals) {
        for (const DayStatus& final : finals)
            found.measured.insert(final.day);
    });
    found.olderMeasurements = ObservationStore::hasFinal(*db, *app.id, today.adding(-13));
    return found;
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
    std::map<int64_t, std::vector<TrackingRow>> own = ownTrackings(std::move(tracked.trackings), apps);
    std::set<int64_t> needed;
    for (const LocalWordNeed& need : needs)
        if (need.phrase.id)
            needed.insert(*need.phrase.id);

    // The own apps side by side, each on a thread of its own (the database's reads run side by side),
    // and put together in the apps' order.
    std::vector<const TrackedApp*> mine;
    for (const TrackedApp& app : apps)
        if (app.isMine && app.id)
            mine.push_back(&app);
    std::vector<AppSteps> found(mine.size());
    {
        TaskGroup group;
        for (size_t index = 0; index < mine.size(); ++index)
            group.spawn([&, index] {
                const TrackedApp& app = *mine[index];
                // Each app's rows are taken by its own thread.
                found[index] =
                    appSteps(db, app, apps, std::move(own.at(*app.id)), needs, needed, unreleased, today);
            });
        group.wait();
    }

    NextStepsReport report;
    report.day = today;
    std::vector<NextStep> steps;
    std::set<Day> measured;
    for (size_t index = 0; index < mine.size(); ++index) {
        AppSteps& app = found[index];
        for (NextStep& step : app.steps)
            steps.push_back(std::move(step));
        if (app.scan)
            report.scans.emplace(*mine[index]->id, std::move(*app.scan));
        measured.merge(app.measured);
        report.olderMeasurements = report.olderMeasurements || app.olderMeasurements;
    }
    report.steps = sorted(std::move(steps));
    if (!measured.empty())
        report.firstMeasured = *measured.begin();
    report.measuredDays = static_cast<int64_t>(measured.size());
    return report;
}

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
    if (int order = composedOrder(storedValue(a.app.store), storedValue(b.app.store)))
        return order < 0;
    if (int order = composedOrder(a.word ? std::string_view(*a.word) : std::string_view(),
                                  b.word ? std::string_view(*b.word) : std::string_view()))
        return order < 0;
    return composedOrder(a.id, b.id) < 0;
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
