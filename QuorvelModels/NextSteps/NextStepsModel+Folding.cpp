// The cards that leave the page and come back: tracking, hiding for now, undo, and the two per-card
// choices. Late effects (a fold, the end of a notice) act only while the state they were started for
// still carries their serial, so a timer or a write that answers late never touches a newer action.
#include <algorithm>

#include "QuorvelCore/Strings/Notice.h"
#include "QuorvelCore/Strings/Steps.h"
#include "QuorvelModels/NextSteps/NextStepsModel.h"
#include "QuorvelModels/NextSteps/ToDoPage.h"

namespace quorvel {

namespace {

// Fold and notice timers start on the queue serving the model's thread; they are never awaited.
void startTimer(MainTask<void> task) {
    // Without a queue on this thread the task is dropped, so no fold or notice end is scheduled.
    if (MainQueue* queue = MainQueue::current())
        startOnMain(*queue, std::move(task));
}

}  // namespace

void NextStepsModel::install(NextStepsReport next) {
    std::set<std::string> listed;
    for (const NextStep& step : next.steps)
        listed.insert(step.id);
    report = std::move(next);
    std::map<std::string, Return> kept;
    // A card coming back is kept only while its removal is unanswered and the new report lacks it:
    // once listed, the report shows it, and once settled, the report alone decides.
    for (const auto& [id, back] : returning.untracked())
        if (!listed.contains(id) && !back.settled)
            kept.emplace(id, back);
    returning = std::move(kept);
    prune();
}

// Drops the departures nothing needs any more. It reads the report and the notice, so it runs
// after either has changed.
void NextStepsModel::prune() {
    std::set<std::string> listed;
    if (const std::optional<NextStepsReport>& shown = report.untracked())
        for (const NextStep& step : shown->steps)
            listed.insert(step.id);
    const std::optional<Undoable>& notice = undoable.untracked();
    std::map<std::string, Departure> kept;
    for (const auto& [id, departure] : departures.untracked()) {
        // Three kinds stay: a card still folding, the one the notice can undo, and a tracked one
        // the report still lists, which would otherwise show again. A folded "not now" card needs
        // no entry beyond its notice, as its dismissal hides it.
        const bool keep = !departure.folded || (notice && notice->id == id) ||
                          (departure.why == Why::track && listed.contains(id));
        if (keep)
            kept.emplace(id, departure);
    }
    departures = std::move(kept);
}

MainTask<void> NextStepsModel::wait(MainQueue::Duration delay) const {
    if (pause)
        return pause(delay);
    // The delay is a parameter, not a capture: the coroutine's frame keeps its own copy, while the
    // lambda object is gone once this returns.
    return [](MainQueue::Duration d) -> MainTask<void> { co_await sleepOnMain(d); }(delay);
}

MainTask<void> NextStepsModel::foldLater(std::weak_ptr<NextStepsModel*> life, std::string id, int64_t press,
                                         MainQueue::Duration delay) {
    // The model is not held across the wait: it may go meanwhile.
    std::optional<MainTask<void>> waiting;
    // The lock owns only the cell holding the model's pointer. Kept across the wait, it would let
    // the second lock succeed after the model was destroyed.
    if (const std::shared_ptr<NextStepsModel*> alive = life.lock())
        waiting.emplace((*alive)->wait(delay));
    else
        co_return;
    co_await std::move(*waiting);
    if (const std::shared_ptr<NextStepsModel*> alive = life.lock())
        (*alive)->fold(id, press);
}

MainTask<void> NextStepsModel::clearLater(std::weak_ptr<NextStepsModel*> life, int64_t serial) {
    std::optional<MainTask<void>> waiting;
    if (const std::shared_ptr<NextStepsModel*> alive = life.lock())
        waiting.emplace((*alive)->wait(noticeDelay));
    else
        co_return;
    co_await std::move(*waiting);
    const std::shared_ptr<NextStepsModel*> alive = life.lock();
    if (!alive)
        co_return;
    NextStepsModel& model = **alive;
    const std::optional<Undoable>& notice = model.undoable.untracked();
    // A newer notice has another serial: the timer of notice 4 leaves notice 7 alone.
    if (notice && notice->serial == serial) {
        model.undoable = std::nullopt;
        // With the notice gone, a departure kept only for its undo can go too.
        model.prune();
    }
}

// The card starts leaving before the write is answered, and its fold runs on its own timer. A card
// already departing gives no outcome and starts no second write.
MainTask<std::optional<ActionOutcome>> NextStepsModel::track(NextStep step, StepWrites writes,
                                                             MainQueue::Duration foldAfter) {
    const std::string id = step.id;
    if (departures.untracked().contains(id))
        co_return std::nullopt;
    const int64_t press = ++serial_;
    departures.mutate([&](auto& all) { all[id] = Departure{step, Why::track, false, press}; });
    startTimer(foldLater(life_, id, press, foldAfter));

    MainTask<std::optional<ActionOutcome>> writing = writes.track(step);
    std::optional<ActionOutcome> outcome = co_await std::move(writing);
    if (outcome && outcome->succeeded) {
        tracked.mutate([&](auto& ids) { ids.insert(id); });
        say(id, step.app.id,
            Strings::Notice::tracked(step.word.value_or(""), upperCountries(step.countries)));
    } else if (const auto found = departures.untracked().find(id);
               found != departures.untracked().end() && found->second.serial == press) {
        // Failure or no outcome brings the card back, even if it has folded meanwhile, but only
        // while the departure is still this press's.
        departures.mutate([&](auto& all) { all.erase(id); });
    }
    co_return outcome;
}

// Checking the entry first also matters because operator[] below would create an empty departure
// for a missing id.
void NextStepsModel::fold(const std::string& id, int64_t press) {
    const auto found = departures.untracked().find(id);
    if (found == departures.untracked().end() || found->second.serial != press)
        return;
    departures.mutate([&](auto& all) { all[id].folded = true; });
}

// Folds at once whatever press the departure belongs to; the timer coming later merely sets the
// same flag again.
void NextStepsModel::fold(const std::string& id) {
    if (!departures.untracked().contains(id))
        return;
    departures.mutate([&](auto& all) { all[id].folded = true; });
}

void NextStepsModel::say(const std::string& id, std::optional<int64_t> appID, std::string text) {
    const int64_t serial = ++serial_;
    undoable = Undoable{id, appID, std::move(text), serial};
    // Runs after the new notice is set, or the folded departure it refers to would be dropped and
    // undo() would find nothing. The previous notice's departure loses its hold here: after hiding
    // A, then B, only B can be undone.
    prune();
    startTimer(clearLater(life_, serial));
}

void NextStepsModel::notNow(const NextStep& step) {
    dismiss(step);
    const int64_t serial = ++serial_;
    // Folded from the start, so no fold timer is needed. The new serial also replaces that of a
    // track under way, whose late fold or failure then leaves this entry alone. It must be in
    // place before say() prunes.
    departures.mutate([&](auto& all) { all[step.id] = Departure{step, Why::notNow, true, serial}; });
    say(step.id, step.app.id, Strings::Steps::dismissed());
}

void NextStepsModel::dismiss(const NextStep& step) {
    NextStepDismissals next = dismissals.untracked();
    // day() is the shown report's day when there is one, the same day open() and hidden() compare
    // with.
    next.dismiss(step.id, day());
    dismissals = next.pruned(day());
    // Comes after the assignment, since changed() may encode and write the dismissals at once.
    changed(std::vector<std::string>{step.id});
}

void NextStepsModel::markTracked(const NextStep& step) {
    tracked.mutate([&](auto& ids) { ids.insert(step.id); });
}

// Uses up the notice and reverses what its departure records. Only undoing a track gives an
// outcome; with nothing to undo, or after a "not now", the result is empty.
MainTask<std::optional<ActionOutcome>> NextStepsModel::undo(StepWrites writes) {
    const std::optional<Undoable> notice = undoable.untracked();
    if (!notice)
        co_return std::nullopt;
    undoable = std::nullopt;
    const auto found = departures.untracked().find(notice->id);
    if (found == departures.untracked().end())
        co_return std::nullopt;
    // Copied, because the entry is erased next and the step is still needed after the wait.
    const Departure departure = found->second;
    departures.mutate([&](auto& all) { all.erase(notice->id); });

    if (departure.why == Why::notNow) {
        NextStepDismissals next = dismissals.untracked();
        next.restore(notice->id);
        dismissals = std::move(next);
        changed(std::vector<std::string>{notice->id});
        co_return std::nullopt;
    }

    const std::string id = notice->id;
    tracked.mutate([&](auto& ids) { ids.erase(id); });
    // Shows the card from here while the removal runs, whether or not the report lists it.
    returning.mutate([&](auto& all) { all[id] = Return{departure.step, false}; });
    MainTask<ActionOutcome> removing = writes.untrack(departure.step);
    ActionOutcome outcome = co_await std::move(removing);
    if (outcome.succeeded) {
        // An install() during the wait may have dropped the entry, and operator[] would then make
        // one with an empty step.
        if (returning.untracked().contains(id))
            returning.mutate([&](auto& all) { all[id].settled = true; });
    } else {
        // The removal failed, so the card goes away again as tracked: already folded, under a new
        // serial and without a new notice.
        returning.mutate([&](auto& all) { all.erase(id); });
        tracked.mutate([&](auto& ids) { ids.insert(id); });
        const int64_t serial = ++serial_;
        departures.mutate([&](auto& all) { all[id] = Departure{departure.step, Why::track, true, serial}; });
    }
    co_return outcome;
}

// Clears only "not now" departures and the notice of a listed id; tracked cards keep theirs. The
// dismissals themselves are left to the callers.
void NextStepsModel::bringBack(const std::vector<std::string>& ids) {
    const std::map<std::string, Departure>& all = departures.untracked();
    const bool any = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
        const auto found = all.find(id);
        return found != all.end() && found->second.why == Why::notNow;
    });
    if (any)
        departures.mutate([&](auto& map) {
            for (const std::string& id : ids)
                if (const auto found = map.find(id); found != map.end() && found->second.why == Why::notNow)
                    map.erase(found);
        });
    const std::optional<Undoable>& notice = undoable.untracked();
    if (notice && std::find(ids.begin(), ids.end(), notice->id) != ids.end())
        undoable = std::nullopt;
}

void NextStepsModel::showHiddenAgain(std::optional<int64_t> appID) {
    std::vector<std::string> ids;
    // The ids are gathered before anything is restored, as hidden() would no longer list them
    // afterwards. An empty appID picks the steps that have no app id.
    for (const NextStep& step : hidden())
        if (step.app.id == appID)
            ids.push_back(step.id);
    bringBack(ids);
    NextStepDismissals next = dismissals.untracked();
    for (const std::string& id : ids)
        next.restore(id);
    dismissals = std::move(next);
    changed(ids);
}

void NextStepsModel::showHiddenAgain() {
    std::vector<std::string> ids;
    for (const NextStep& step : hidden())
        ids.push_back(step.id);
    bringBack(ids);
    NextStepDismissals next = dismissals.untracked();
    std::vector<std::string> restored;
    // hidden() covers only the report's steps in scope, while restoreAll() clears every dismissal.
    // With 2 hidden steps and 5 dismissals, bringBack() gets 2 ids and changed() all 5, so a read
    // of the store still to come does not bring those back. They are collected before the map is
    // cleared.
    for (const auto& [id, on] : next.dismissedOn)
        restored.push_back(id);
    next.restoreAll();
    dismissals = std::move(next);
    changed(restored);
}

void NextStepsModel::toggle(const std::string& rowID) {
    expanded.mutate([&](auto& ids) {
        // erase() returns how many it removed: 0 means the row was closed and is now added, 1 that
        // it was open and is now closed.
        if (!ids.erase(rowID))
            ids.insert(rowID);
    });
}

void NextStepsModel::choose(const std::string& country, const std::string& cardID) {
    // One country is held per card, so a later choice replaces the earlier one.
    chosen.mutate([&](auto& all) { all[cardID] = country; });
}

}  // namespace quorvel
