/*
 * Follows competitors for the app on screen, one at a time or as a run, and lists those already
 * followed. A run lives in the model: followRunning holds its progress and stopsFollowRun the wish
 * to end it, so followAll, stopFollowRun and followRun work together through these two fields.
 * followAll sets both up, awaits one follow after another, refreshes the model, clears both and
 * only then tells the outcome.
 */
#include "QuorvelModels/Competitors/CompetitorFollows.h"

#include <algorithm>
#include <set>
#include <variant>

#include "QuorvelCore/Base/TextFolding.h"
#include "QuorvelCore/Strings/Coherence.h"
#include "QuorvelCore/Strings/Competitors.h"
#include "QuorvelModels/AppModel/AppModel.h"
#include "QuorvelModels/AppModel/FollowResult.h"

namespace quorvel::CompetitorFollows {

namespace {

// The key must have the same form as the entries of followsInFlight, against which followAll
// checks it.
std::string followKey(Store store, const std::string& storeID) {
    return std::string(storedValue(store)) + ":" + storeID;
}

// How the run ended, taken before the refresh.
struct RunEnd {
    int64_t total = 0;
    int64_t followed = 0;
    bool stopped = false;
};

// A cut goes before a stop: if both happened, the message gives the reason for the cut. Failures
// of single apps are mentioned only when the run went through to its end.
void tell(AppModel& model, const RunEnd& end, const std::optional<AppModel::FollowCut>& cut,
          const std::vector<std::string>& failures) {
    if (cut) {
        if (std::holds_alternative<AppModel::FollowCut::Offline>(cut->value))
            model.fail(Strings::Competitors::cutOffline(end.followed, end.total));
        else if (std::holds_alternative<AppModel::FollowCut::SlowDown>(cut->value))
            model.fail(Strings::Competitors::cutSlowDown(end.followed, end.total));
        else
            model.fail(Strings::Competitors::cut(end.followed, end.total,
                                                 std::get<AppModel::FollowCut::Other>(cut->value).message));
    } else if (end.stopped) {
        model.show(Strings::Competitors::stopped(end.followed));
    } else {
        model.show(
            Strings::Competitors::followedMany(end.followed, end.total, AppModel::mostFrequent(failures)));
    }
}

}  // namespace

std::string country(const FoundCompetitor& found) {
    // The first listed country wins; the best match's country serves when the list is empty.
    return found.countries.empty() ? found.best.country : found.countries.front();
}

MainTask<void> follow(std::shared_ptr<AppModel> model, FoundCompetitor found) {
    // A single follow tells its own outcome.
    co_await model->follow(found.app.storeID, found.app.store, country(found), true, model->appOnScreen());
}

MainTask<void> follow(std::shared_ptr<AppModel> model, Rival rival, Store store) {
    // A rival has no best match to fall back on here, so an empty list means "us".
    const std::string where = rival.countries.empty() ? "us" : rival.countries.front();
    co_await model->follow(rival.storeID, store, where, true, model->appOnScreen());
}

MainTask<void> followAll(std::shared_ptr<AppModel> model, std::vector<FoundCompetitor> all, bool top) {
    // Only one run at a time. If the running one shows on this screen, the request ends silently,
    // as its progress is there; otherwise a message names the app it belongs to.
    if (const std::optional<AppModel::FollowRun> running = model->followRunning.untracked()) {
        if (followRun(*model))
            co_return;
        std::string name;
        for (const TrackedApp& app : model->allApps())
            if (app.id == running->appID) {
                name = app.displayName();
                break;
            }
        model->show(Strings::Coherence::followRunElsewhere(name, running->done, running->total));
        co_return;
    }
    // Apps whose follow is already under way are left out before counting, so they are not part of
    // the total.
    std::vector<FoundCompetitor> pending;
    const std::set<std::string> inFlight = model->followsInFlight.untracked();
    for (FoundCompetitor& found : all)
        if (!inFlight.contains(followKey(found.app.store, found.app.storeID)))
            pending.push_back(std::move(found));
    if (pending.empty())
        co_return;

    // A stop asked for while no run was going would otherwise end this one before its first
    // follow.
    model->stopsFollowRun = false;
    // Taken once, so the whole run follows for the same app even if the user moves to another
    // during an await.
    const std::optional<TrackedApp> from = model->appOnScreen();
    AppModel::FollowRun run;
    run.total = static_cast<int64_t>(pending.size());
    run.top = top;
    run.appID = from ? from->id : std::nullopt;
    // Set before the first co_await, so that a second followAll finds this run and does not start
    // its own.
    model->followRunning = run;

    std::vector<std::string> failures;
    std::optional<AppModel::FollowCut> cut;
    // Changes the model's current value rather than the local run, which keeps its starting
    // numbers.
    const auto count = [&model](auto change) {
        AppModel::FollowRun now = model->followRunning.untracked().value_or(AppModel::FollowRun{});
        change(now);
        model->followRunning = now;
    };
    for (const FoundCompetitor& found : pending) {
        // A stop takes effect between two follows; the one being awaited is finished and counted
        // first.
        if (model->stopsFollowRun.untracked())
            break;
        const AppModel::FollowResult result =
            co_await model->follow(found.app.storeID, found.app.store, country(found), false, from);
        if (std::holds_alternative<AppModel::FollowResult::Followed>(result.value)) {
            count([](AppModel::FollowRun& r) { ++r.done, ++r.followed; });
        } else if (const auto* failed = std::get_if<AppModel::FollowResult::Failed>(&result.value)) {
            count([](AppModel::FollowRun& r) { ++r.done; });
            failures.push_back(failed->message);
        } else if (std::holds_alternative<AppModel::FollowResult::Skipped>(result.value)) {
            // A skipped app leaves the total instead of counting as done: 10 pending with one
            // skipped and 9 followed ends as 9 of 9.
            count([](AppModel::FollowRun& r) { --r.total; });
        } else {
            // A cut ends the run. This app counts as done but not as followed, and the rest are
            // not tried.
            count([](AppModel::FollowRun& r) { ++r.done; });
            cut = std::get<AppModel::FollowCut>(result.value);
            break;
        }
    }

    // The numbers and the stop flag are read before the refresh, so a stop pressed during it no
    // longer changes the message.
    const std::optional<AppModel::FollowRun> ended = model->followRunning.untracked();
    const RunEnd end{ended ? ended->total : 0, ended ? ended->followed : 0,
                     model->stopsFollowRun.untracked()};
    co_await model->refresh();
    // Cleared only after the refresh, so until then a new followAll is turned away.
    model->followRunning = std::nullopt;
    model->stopsFollowRun = false;
    if (ended)
        tell(*model, end, cut, failures);
}

void stopFollowRun(AppModel& model) {
    // Only raises the flag; the loop in followAll acts on it.
    model.stopsFollowRun = true;
}

std::optional<AppModel::FollowRun> followRun(const AppModel& model) {
    const std::optional<AppModel::FollowRun> running = model.followRunning.get();
    // A run started with no app on screen has no appID and is reported on every screen.
    if (!running || !running->appID)
        return running;
    const std::optional<TrackedApp> app = model.appOnScreen();
    if (app && app->id == running->appID)
        return running;
    return std::nullopt;
}

std::vector<TrackedApp> competitorsOnScreen(const AppModel& model) {
    const std::optional<TrackedApp> app = model.appOnScreen();
    if (!app)
        return {};
    const std::set<int64_t> ids = model.appCompetitors.get().competitors(*app);
    std::vector<std::pair<std::string, TrackedApp>> kept;
    // The lowercased, composed name is kept beside each app, so the sort does not build it anew
    // for each comparison.
    for (const TrackedApp& other : model.allApps())
        if (other.id && ids.contains(*other.id))
            kept.emplace_back(composed(lowercased(other.displayName())), other);
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        // Equal names are ordered by store id; if those are equal too, the stable sort keeps the
        // model's order.
        if (a.first != b.first)
            return a.first < b.first;
        return composed(a.second.storeID) < composed(b.second.storeID);
    });
    std::vector<TrackedApp> apps;
    apps.reserve(kept.size());
    for (auto& [name, other] : kept)
        apps.push_back(std::move(other));
    return apps;
}

}  // namespace quorvel::CompetitorFollows
