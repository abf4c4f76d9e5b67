/*
 * Starts the first measurement, watches its progress and then hands over to the main window.
 * startMeasuring sets the pass going and launches watch, which polls the database until the pass
 * is complete or has run long enough, then starts landing as a separate task. land opens a page,
 * closes the measurement view and launches follow, which refreshes the owner for a limited number
 * of cycles. The polling tasks take weak pointers, and the database reads run off the main thread.
 * prepareMeasure stands apart from this path: it fills the summary and the daily time.
 */
#include <algorithm>
#include <exception>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "QuorvelCore/Base/Concurrency.h"
#include "QuorvelCore/Base/OrElse.h"
#include "QuorvelCore/Database/QuorvelDatabase.h"
#include "QuorvelCore/Vocabulary/OnboardingCountries.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/Onboarding/OnboardingModel.h"
#include "QuorvelModels/Onboarding/OwnAppsAndTrackings.h"
#include "QuorvelModels/Shared/OffMainRead.h"

namespace quorvel {

namespace {

using Pause = std::function<MainTask<void>(MainQueue::Duration)>;

// A pass without planned searches is not complete: 0 of 0 gives false, 11 of 12 gives false, 12 of
// 12 gives true. Without the first test, a pass that has not been planned yet would count as
// finished.
bool complete(const FirstMeasurement& reading) {
    return reading.searches > 0 && reading.searched >= reading.searches;
}

// A pause function set on the model replaces the real sleep in both watch and follow. The
// parameters are taken by value so that the coroutine owns them across the wait.
MainTask<void> pauseFor(Pause pause, MainQueue::Duration delay) {
    if (pause)
        co_await pause(delay);
    else
        co_await sleepOnMain(delay);
}

// The first pass's progress, read off the main thread; none when the read failed.
MainTask<std::optional<FirstMeasurement>> readProgress(std::shared_ptr<QuorvelDatabase> db,
                                                       std::vector<TrackedApp> apps, Day today) {
    auto read = readOffMain("reading the first measurement", [db, apps, today] {
        return FirstMeasurement::read(*db, apps, today, OnboardingModel::latestShown);
    });
    Reading<FirstMeasurement> reading = co_await read;
    if (FirstMeasurement* progress = std::get_if<FirstMeasurement>(&reading))
        co_return std::move(*progress);
    co_return std::nullopt;
}

// The user's own apps whose first pass is followed, read off the main thread.
MainTask<std::vector<TrackedApp>> readOwnApps(std::shared_ptr<QuorvelDatabase> db) {
    auto reading = offMain([db] { return OnboardingModel::myApps(*db); });
    co_return co_await reading;
}

// The installed daily time, read off the main thread: finding it asks systemd.
MainTask<void> readDailyTime(std::weak_ptr<OnboardingModel> weak,
                             std::function<std::optional<LaunchAgent::Schedule>()> schedule) {
    auto asking = offMain([&] { return schedule ? schedule() : LaunchAgent::installedSchedule(); });
    const std::optional<LaunchAgent::Schedule> installed = co_await asking;
    // The model may have gone during the lookup, so it is locked only now.
    const std::shared_ptr<OnboardingModel> model = weak.lock();
    if (!model)
        co_return;
    std::optional<std::string> shown;
    // Padded to two digits: hour 7 and minute 5 give 07:05. Without an installed schedule, shown
    // stays empty and clears the time on both models.
    if (installed)
        shown = fmt::format("{:02d}:{:02d}", installed->hour, installed->minute);
    model->dailyTime = shown;
    if (const std::shared_ptr<AppModel> owner = model->owner.lock())
        owner->dailyTime = shown;
}

}  // namespace

MainTask<void> OnboardingModel::prepareMeasure() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    const std::shared_ptr<AppModel> model = lockOwner();
    // Runs as a task of its own, so a slow lookup does not hold up the summary. It starts before
    // the runtime check and is therefore made even when there is no database to read; without an
    // owner, the current queue serves.
    if (MainQueue* queue = model ? &model->main() : MainQueue::current())
        startOnMain(*queue, readDailyTime(weak_from_this(), schedule));
    if (!model || !model->runtime())
        co_return;
    const std::shared_ptr<QuorvelDatabase> db = model->runtime()->db;
    // What the summary of the first measurement shows: the user's apps and their trackings.
    auto reading = offMain(
        [db] { return OwnAppsAndTrackings::read(*db, "reading the trackings of the first measurement"); });
    OwnAppsAndTrackings facts = co_await reading;

    std::vector<TrackedApp>& apps = facts.apps;
    // The front app after this sort gives both the name and the icon, so an app outside Google
    // Play is preferred when there is one.
    std::stable_sort(apps.begin(), apps.end(), [](const TrackedApp& a, const TrackedApp& b) {
        return a.store != Store::googlePlay && b.store == Store::googlePlay;
    });
    appName = apps.empty() ? std::string() : apps.front().displayName();
    iconApp = apps.empty() ? std::nullopt : std::optional<TrackedApp>(apps.front());

    // The sets count distinct values, not rows: one label tracked in us and de makes two rows, but
    // one concept and two countries in the plan.
    std::set<std::string> concepts;
    std::set<std::string> inCountries;
    for (const TrackingRow& row : facts.trackings) {
        concepts.insert(row.concept_.label);
        inCountries.insert(row.phrase.market.country);
    }
    plan = OnboardingPlan{static_cast<int64_t>(concepts.size()), OnboardingCountries::sorted(inCountries),
                          ownStores(apps)};
}

void OnboardingModel::startMeasuring() {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model || !model->runtime())
        return;
    const Runtime runtime = *model->runtime();
    model->measureNow();
    // The apps added on the way have no icons yet; the main window shows them next.
    model->fillFaces();
    startedAt = now();
    // The flow is changed on a copy and assigned back as a whole, before save() so that the
    // finished state is already in place when it runs.
    OnboardingFlow next = flow.untracked();
    next.finish();
    flow = next;
    save();
    presentingMeasurement = true;
    // An empty reading stands in until watch delivers its first one.
    measuring = Measuring::running(FirstMeasurement());
    const Day today = Day::of(now(), runtime.calendar);
    // If the task could not be started, watching keeps its former value.
    if (std::optional<RunningTask> task = start(watch(weak_from_this(), runtime.db, today)))
        watching = std::move(task);
}

MainTask<void> OnboardingModel::watch(std::weak_ptr<OnboardingModel> weak,
                                      std::shared_ptr<QuorvelDatabase> db, Day today) {
    MainTask<std::vector<TrackedApp>> own = readOwnApps(db);
    const std::vector<TrackedApp> apps = co_await std::move(own);
    Pause pause;
    Instant began;
    {
        // The model is held just long enough to copy what the loop needs, and its clock gives the
        // start that the stall and landing limits are measured from.
        const std::shared_ptr<OnboardingModel> model = weak.lock();
        if (!model)
            co_return;
        pause = model->pause;
        began = model->now();
    }
    std::optional<Instant> firstSearch;
    bool lands = false;
    while (!Task::isCancelled()) {
        MainTask<std::optional<FirstMeasurement>> progress = readProgress(db, apps, today);
        const std::optional<FirstMeasurement> read = co_await std::move(progress);
        // A failed read counts as an empty reading, so one failure does not end the watch; the
        // next round reads again.
        const FirstMeasurement reading = read.value_or(FirstMeasurement());
        const std::shared_ptr<OnboardingModel> model = weak.lock();
        if (!model || Task::isCancelled())
            co_return;
        const Instant at = model->now();
        bool overdue = false;
        // Stays at the moment a search was first seen, even if a later read fails and reports
        // none.
        if (reading.searched > 0 && !firstSearch)
            firstSearch = at;
        // Once a search has been seen, the state is no longer set to stalled, and the time limit
        // runs from that search instead of from the start.
        if (firstSearch) {
            overdue = at - *firstSearch > landAfterFirstSearch;
            model->measuring = Measuring::running(reading);
        } else {
            model->measuring =
                at - began > stallAfter ? Measuring::stalled(reading) : Measuring::running(reading);
        }
        // Complete or overdue alone is not enough: the earliest landing time must also have
        // passed, so a very quick pass keeps its view open until then.
        if ((complete(reading) || overdue) && at - began > earliestLanding) {
            lands = true;
            break;
        }
        MainTask<void> pausing = pauseFor(pause, watchPause);
        co_await std::move(pausing);
    }
    // Landing cancels this task; it runs as a task of its own so that nothing of it is cut short.
    const std::shared_ptr<OnboardingModel> model = weak.lock();
    // lands tells a finished loop from one ended by cancellation, which must not open a page.
    if (model && lands && !Task::isCancelled())
        model->start(landing(weak));
}

MainTask<void> OnboardingModel::landing(std::weak_ptr<OnboardingModel> weak) {
    // The strong pointer lives in this coroutine's frame, so the model stays alive until land is
    // done.
    if (const std::shared_ptr<OnboardingModel> model = weak.lock())
        co_await model->land();
}

MainTask<void> OnboardingModel::land() {
    const std::shared_ptr<OnboardingModel> self = shared_from_this();
    if (watching)
        watching->cancel();
    // The page is opened before the measurement view closes, so the new page is already chosen
    // when the view goes.
    co_await openToday();
    presentingMeasurement = false;
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        co_return;
    model->noteIcons();
    if (!model->runtime())
        co_return;
    const Runtime& runtime = *model->runtime();
    const Day today = Day::of(now(), runtime.calendar);
    // The former follower is stopped first, or two of them would refresh the owner side by side.
    if (following)
        following->cancel();
    following = start(follow(weak_from_this(), runtime.db, today));
}

MainTask<void> OnboardingModel::follow(std::weak_ptr<OnboardingModel> weak,
                                       std::shared_ptr<QuorvelDatabase> db, Day today) {
    MainTask<std::vector<TrackedApp>> own = readOwnApps(db);
    const std::vector<TrackedApp> apps = co_await std::move(own);
    Pause pause;
    std::weak_ptr<AppModel> owner;
    {
        const std::shared_ptr<OnboardingModel> model = weak.lock();
        if (!model)
            co_return;
        pause = model->pause;
        owner = model->owner;
    }
    // Ends early when the pass is complete, the task is cancelled or the owner is gone; otherwise
    // the cycle count bounds it, so a pass that never completes is not followed forever. A failed
    // read merely uses up a cycle.
    for (int64_t cycle = 0; cycle < followCycles; ++cycle) {
        MainTask<void> pausing = pauseFor(pause, followPause);
        co_await std::move(pausing);
        if (Task::isCancelled())
            co_return;
        if (const std::shared_ptr<AppModel> model = owner.lock())
            co_await model->refresh();
        else
            co_return;
        MainTask<std::optional<FirstMeasurement>> progress = readProgress(db, apps, today);
        const std::optional<FirstMeasurement> reading = co_await std::move(progress);
        if (reading && complete(*reading))
            co_return;
    }
}

MainTask<void> OnboardingModel::openToday() {
    const std::shared_ptr<AppModel> model = lockOwner();
    if (!model)
        co_return;
    co_await model->refresh();
    const std::vector<Product>& products = model->products.untracked();
    // Looked up after the refresh, so products added on the way are found. An own product is
    // preferred, then the first one; with no products the page stays as it was.
    const auto own =
        std::find_if(products.begin(), products.end(), [](const Product& p) { return p.isMine; });
    if (own != products.end())
        model->page = Page::today(own->id);
    else if (!products.empty())
        model->page = Page::today(products.front().id);
}

}  // namespace quorvel
