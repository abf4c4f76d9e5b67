/*
 * Assembles one app's to-do page from the model's current values without changing the model. The
 * app's visible steps are fetched once and split by kind: better-keyword steps become cards, the
 * others become change rows. The set of leaving steps is read once too, and is taken off this
 * app's count and the counts of the other apps alike. Without an app, an app id or a report the
 * page stops at its titles, so the code after that check can use the id and the report freely.
 */
#include "QuorvelModels/NextSteps/ToDoPageBuilder.h"

#include <algorithm>

#include "QuorvelCore/NextSteps/NextSteps.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelCore/Strings/Strings.h"
#include "QuorvelCore/Strings/ToDo.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/VisibleSteps.h"

namespace quorvel::ToDoPageBuilder {

namespace {

// Both exits of page() start from this, so the changes section has its title even when there is no
// report.
ToDoChangesSection changesTitled() {
    ToDoChangesSection changes;
    changes.title = Strings::ToDo::changesTitle();
    return changes;
}

}  // namespace

ToDoPage page(const NextStepsModel& model, const std::optional<TrackedApp>& app,
              const std::vector<TrackedApp>& others, const std::set<std::string>& working) {
    ToDoPage page;
    page.problem = model.problem.get();
    const std::optional<NextStepsReport>& report = model.report.get();
    // Set before the early return: a missing report reads as loading whichever app is asked for, a
    // missing app alone does not.
    page.loading = !report;
    page.intro = Strings::ToDo::intro();
    if (!app || !app->id || !report) {
        page.appID = app ? app->id : std::nullopt;
        page.headline = Strings::Steps::sidebar();
        page.changes = changesTitled();
        return page;
    }
    const int64_t id = *app->id;
    const Day today = model.day();
    const std::vector<const NextStep*> steps = visibleSteps(model, id);
    // A visible step that is leaving still goes to its card or row but no longer counts: 5 visible
    // steps with 1 leaving give a count of 4.
    const std::set<std::string> leaving = model.leaving();
    // pageCount(id), from the steps already at hand.
    const auto count = static_cast<int64_t>(std::count_if(
        steps.begin(), steps.end(), [&](const NextStep* step) { return !leaving.contains(step->id); }));
    page.appID = id;
    page.headline = Strings::ToDo::headline(count, app->displayName());
    page.count = count;

    std::vector<const NextStep*> betterSteps;
    for (const NextStep* step : steps)
        if (step->kind == NextStep::Kind::betterKeyword)
            betterSteps.push_back(step);
    const auto scan = report->scans.find(id);
    const BetterKeywords::Week* week = scan == report->scans.end() ? nullptr : &scan->second;
    // A scan without steps still gets the section, and so do steps without a scan, then with an
    // empty summary. With neither, page.better stays unset.
    if (week || !betterSteps.empty()) {
        ToDoBetterSection better{Strings::ToDo::betterTitle(), week ? week->summary() : "", {}, std::nullopt};
        if (!betterSteps.empty()) {
            const std::map<std::string, std::string>& chosen = model.chosen.get();
            for (const NextStep* step : betterSteps) {
                const auto pick = chosen.find(step->id);
                // make can return no card for a step, so there may be fewer cards than better
                // steps.
                if (std::optional<ToDoBetterCard> card = ToDoBetterCard::make(
                        *step, pick == chosen.end() ? std::nullopt : std::optional(pick->second),
                        leaving.contains(step->id), today))
                    better.cards.push_back(std::move(*card));
            }
        }
        // Tests the cards, not the steps, so steps that all gave no card also lead to the empty
        // text. That text comes from the scan and is left out without one.
        if (better.cards.empty() && week)
            better.empty = ToDoEmpty{week->emptyTitle(), week->emptyLines()};
        page.better = std::move(better);
    }

    std::vector<const NextStep*> changeSteps;
    for (const NextStep* step : steps)
        if (step->kind != NextStep::Kind::betterKeyword)
            changeSteps.push_back(step);
    const auto total = static_cast<int64_t>(changeSteps.size());
    // If shownFirst were 5, 8 changes would list 5 rows and offer 3 more. With showsAll set, all 8
    // are listed and nothing more is offered.
    const bool all = total <= NextSteps::shownFirst || model.showsAll.get();
    const int64_t shown = all ? total : NextSteps::shownFirst;
    page.changes = changesTitled();
    if (total > 0) {
        const std::set<std::string>& expanded = model.expanded.get();
        const std::set<std::string>& tracked = model.tracked.get();
        page.changes.rows.reserve(static_cast<size_t>(shown));
        for (int64_t i = 0; i < shown; ++i) {
            const NextStep& step = *changeSteps[static_cast<size_t>(i)];
            page.changes.rows.push_back(ToDoChangeRow::make(step, today, expanded.contains(step.id),
                                                            tracked.contains(step.id),
                                                            working.contains(step.id)));
        }
        if (total > shown)
            page.changes.showMore = Strings::Steps::showMore(total - shown);
        page.changes.detail = Strings::ToDo::changesDetail();
        page.order = Strings::Steps::order();
    } else {
        page.changes.empty = NextStepsModel::empty(*report);
    }

    // The dates appear only while some step still counts. A near date without a lost date gives no
    // line.
    if (count > 0) {
        const std::optional<Day> near = report->nearStarts();
        const std::optional<Day> lost = report->lostStarts();
        if (near && lost)
            page.waiting = Strings::Steps::waiting(Strings::shortDay(*near), Strings::shortDay(*lost));
        else if (lost)
            page.waiting = Strings::Steps::waitingLost(Strings::shortDay(*lost));
    }

    int64_t here = 0;
    std::optional<Day> firstBack;
    // Spares the call to hidden() when nothing was dismissed; the loop then runs over an empty
    // vector.
    const bool anyDismissed = !model.dismissals.get().dismissedOn.empty();
    for (const NextStep& step : anyDismissed ? model.hidden() : std::vector<NextStep>()) {
        if (step.app.id != id)
            continue;
        ++here;
        const std::optional<Day> back = model.dismissals.get().back(step.id);
        // Keeps the earliest return date. A hidden step without one still adds to here.
        if (back && (!firstBack || *back < *firstBack))
            firstBack = back;
    }
    // With no return date among the hidden steps there is no note, whatever here has reached.
    if (firstBack)
        page.hidden = ToDoHiddenNote{Strings::Steps::hidden(here, Strings::shortDay(*firstBack)),
                                     Strings::Steps::showHidden()};

    for (const TrackedApp& other : others) {
        // The app shown may be among the others too and must not be listed as elsewhere.
        if (!other.id || *other.id == id)
            continue;
        const std::vector<const NextStep*> theirs = visibleSteps(model, *other.id);
        const auto n = static_cast<int64_t>(std::count_if(
            theirs.begin(), theirs.end(), [&](const NextStep* step) { return !leaving.contains(step->id); }));
        // Counted like this app's own steps, so an app whose visible steps are all leaving is not
        // listed.
        if (n == 0)
            continue;
        page.elsewhere.push_back(
            ToDoElsewhere{other.store, n, Strings::ToDo::elsewhere(n, Strings::storeName(other.store))});
    }

    // A notice belongs to one app; on another app's page it is left unshown.
    if (const std::optional<NextStepsModel::Undoable>& notice = model.undoable.get();
        notice && notice->appID == id)
        page.notice = ToDoNotice{notice->id, id, notice->text, Strings::ToDo::undo(), notice->serial};
    return page;
}

}  // namespace quorvel::ToDoPageBuilder
